// A tile server on 127.0.0.1 for the planner's tests: answers GET /z/x/y.png with a 256 x 256
// PNG filled with a colour made from the tile's numbers, and 404 for anything else. Counts
// the requests it served.
#pragma once

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

namespace zyr::test {

class TileServer : public QObject {
public:
    // On `port`, or a free one.
    explicit TileServer(quint16 port = 0) {
        server.listen(QHostAddress::LocalHost, port);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString urlTemplate() const {
        return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(server.serverPort());
    }
    static QColor colourOf(int z, int x, int y) { return QColor((x * 40) % 256, (y * 40) % 256, 100 + z * 7); }

    QTcpServer server;
    int served = 0;
    int notFound = 0;

private:
    void serve(QTcpSocket* s) {
        QByteArray& buf = pending_[s];
        buf += s->readAll();
        const qsizetype end = buf.indexOf("\r\n\r\n");
        // The header may arrive in pieces; what came so far stays in pending_ for the next
        // readyRead.
        if (end < 0) return;
        const QByteArray requestLine = buf.left(buf.indexOf("\r\n"));
        buf.remove(0, end + 4);
        static const QRegularExpression re(QStringLiteral("^GET /(\\d+)/(\\d+)/(\\d+)\\.png HTTP/1\\.[01]$"));
        const auto m = re.match(QString::fromLatin1(requestLine));
        QByteArray body;
        QByteArray status = "404 Not Found";
        if (m.hasMatch()) {
            const int z = m.captured(1).toInt(), x = m.captured(2).toInt(), y = m.captured(3).toInt();
            QImage img(256, 256, QImage::Format_RGB32);
            img.fill(colourOf(z, x, y));
            QPainter p(&img);
            p.setPen(Qt::white);
            // An outline drawn with this pen reaches x + width, so 255 lands on the last pixel.
            p.drawRect(0, 0, 255, 255);
            p.end();
            QBuffer out(&body);
            out.open(QIODevice::WriteOnly);
            img.save(&out, "PNG");
            status = "200 OK";
            ++served;
        } else {
            ++notFound;
        }
        s->write("HTTP/1.1 " + status + "\r\nContent-Type: image/png\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" + body);
        // Bytes left over belong to a following request, for which no further readyRead may come.
        if (!buf.isEmpty()) serve(s);
    }
    QHash<QTcpSocket*, QByteArray> pending_;
};

}  // namespace zyr::test
