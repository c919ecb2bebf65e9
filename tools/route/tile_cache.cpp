#include "route/tile_cache.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <vector>

#include "route/tile_source.h"

namespace zyr::route {

namespace {
constexpr std::size_t kMaxQueued = 256;

// Failures worth asking again: the server or the way to it may come back.
bool passing(QNetworkReply* reply) {
    switch (reply->error()) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:  // the transfer timeout
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ServiceUnavailableError:
        case QNetworkReply::InternalServerError:
        case QNetworkReply::UnknownServerError:
            return true;
        default:
            break;
    }
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 429;
}
}  // namespace

TileCache::TileCache(const QString& cacheDir, QObject* parent) : QObject(parent), cacheDir_(cacheDir) {
    net_ = new QNetworkAccessManager(this);
    net_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, [this] {
        // The tiles still on screen are asked for again when the map draws them.
        retrying_.clear();
        emit tileArrived();
    });
    scanDisk();
}

bool TileCache::setUrlTemplate(const QString& urlTemplate) {
    const QString t = urlTemplate.trimmed();
    if (!tileTemplateProblem(t.toStdString()).empty()) return false;
    if (t == template_) return true;
    template_ = t;
    memory_.clear();
    missing_.clear();
    retrying_.clear();
    retry_.stop();
    retryNextMs_ = retryFirstMs_;
    queue_.clear();
    emit tileArrived();
    return true;
}

void TileCache::setRetryPauses(int firstMs, int longestMs) {
    retryFirstMs_ = firstMs;
    retryLongestMs_ = std::max(firstMs, longestMs);
    retryNextMs_ = firstMs;
}

void TileCache::setMemoryLimit(qint64 bytes) { memory_.setMaxCost(bytes); }

void TileCache::setDiskLimit(qint64 bytes) {
    diskLimit_ = bytes;
    trimDisk();
}

QString TileCache::key(const TileId& id) { return QStringLiteral("%1/%2/%3").arg(id.z).arg(id.x).arg(id.y); }

QString TileCache::filePath(const TileId& id) const {
    return QDir(cacheDir_).filePath(QString::fromStdString(tileCachePath(template_.toStdString(), id)));
}

QImage TileCache::tile(const TileId& id) {
    if (template_.isEmpty()) return {};
    const QString k = key(id);
    if (const QImage* img = memory_.object(k)) return *img;
    if (active_.contains(k) || missing_.contains(k) || retrying_.contains(k)) return {};
    const QString path = filePath(id);
    QImage fromDisk;
    if (QFileInfo(path).isFile() && fromDisk.load(path)) {
        memory_.insert(k, new QImage(fromDisk), fromDisk.sizeInBytes());
        return fromDisk;
    }
    for (const TileId& q : queue_)
        if (q == id) return {};
    // The newest request first: the view that is on screen now.
    queue_.push_front(id);
    if (queue_.size() > kMaxQueued) queue_.pop_back();
    pump();
    return {};
}

void TileCache::pump() {
    while (static_cast<int>(active_.size()) < maxParallel && !queue_.empty()) {
        const TileId id = queue_.front();
        queue_.pop_front();
        const QString k = key(id);
        if (active_.contains(k) || memory_.contains(k)) continue;
        QNetworkRequest request(QUrl(QString::fromStdString(tileUrl(template_.toStdString(), id))));
        request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("zyrgs-route/1"));
        request.setTransferTimeout(transferTimeoutMs_);
        QNetworkReply* reply = net_->get(request);
        active_.insert(k);
        const QString forTemplate = template_;
        // The body is cut off as soon as it passes the tile limit, whatever the server
        // announced: nothing larger is ever held.
        auto tooBig = std::make_shared<bool>(false);
        const qint64 cap = maxTileBytes_;
        connect(reply, &QNetworkReply::downloadProgress, this, [reply, tooBig, cap](qint64 received, qint64 total) {
            if (*tooBig || (received <= cap && total <= cap)) return;
            *tooBig = true;
            reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply, id, k, forTemplate, tooBig] {
            reply->deleteLater();
            active_.remove(k);
            if (forTemplate == template_) finished(reply, id, k, *tooBig);
            pump();
        });
    }
}

void TileCache::finished(QNetworkReply* reply, const TileId& id, const QString& k, bool tooBig) {
    QImage img;
    QByteArray data;
    if (!tooBig && reply->error() == QNetworkReply::NoError) {
        data = reply->read(maxTileBytes_ + 1);
        if (data.size() <= maxTileBytes_) img.loadFromData(data);
    }
    if (img.isNull()) {
        ++failed_;
        if (!tooBig && reply->error() != QNetworkReply::NoError && passing(reply))
            retryLater(k);
        else
            missing_.insert(k);
        return;
    }
    ++fetched_;
    retryNextMs_ = retryFirstMs_;  // the server answers again
    const QString path = filePath(id);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const qint64 before = QFileInfo(path).isFile() ? QFileInfo(path).size() : 0;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit()) {
        diskUsed_ += data.size() - before;
        if (diskUsed_ > diskLimit_)
            trimDisk();
        else
            emit diskUsageChanged(diskUsed_);
    }
    memory_.insert(k, new QImage(img), img.sizeInBytes());
    emit tileArrived();
}

void TileCache::retryLater(const QString& k) {
    retrying_.insert(k);
    if (retry_.isActive()) return;  // this round's failures share one pause
    retry_.start(retryNextMs_);
    retryNextMs_ = std::min(retryNextMs_ * 2, retryLongestMs_);
}

void TileCache::scanDisk() {
    diskUsed_ = 0;
    QDirIterator it(cacheDir_, {QStringLiteral("*.tile")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) diskUsed_ += it.nextFileInfo().size();
}

// Removes the oldest tiles until the cache is a tenth below its bound, so that the next few
// downloads do not each start a trim.
void TileCache::trimDisk() {
    scanDisk();
    if (diskUsed_ > diskLimit_) {
        struct Entry {
            QDateTime when;
            QString path;
            qint64 size;
        };
        std::vector<Entry> files;
        QDirIterator it(cacheDir_, {QStringLiteral("*.tile")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f = it.nextFileInfo();
            files.push_back({f.lastModified(), f.filePath(), f.size()});
        }
        std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.when < b.when; });
        const qint64 target = diskLimit_ - diskLimit_ / 10;
        for (const Entry& e : files) {
            if (diskUsed_ <= target) break;
            if (QFile::remove(e.path)) diskUsed_ -= e.size;
        }
    }
    emit diskUsageChanged(diskUsed_);
}

}  // namespace zyr::route
