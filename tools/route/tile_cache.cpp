/*
 * Looks for a tile in memory, then on disk, and otherwise queues a download and returns a null
 * image. pump() starts queued downloads up to maxParallel. A reply for the current template goes
 * to finished(), which stores a good image in both caches and emits tileArrived() so the tile can
 * be asked for again. The keys in memory_, active_ and missing_ hold z/x/y but not the template,
 * so a change of template has to empty memory_ and missing_ and ignore late replies.
 */
#include "route/tile_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include "route/tile_source.h"

namespace zyr::route {

namespace {
constexpr qint64 kMaxTileBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxQueued = 256;
}  // namespace

TileCache::TileCache(const QString& cacheDir, QObject* parent) : QObject(parent), cacheDir_(cacheDir) {
    net_ = new QNetworkAccessManager(this);
    net_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

bool TileCache::setUrlTemplate(const QString& urlTemplate) {
    const QString t = urlTemplate.trimmed();
    if (!tileTemplateProblem(t.toStdString()).empty()) return false;
    if (t == template_) return true;
    template_ = t;
    memory_.clear();
    missing_.clear();
    queue_.clear();
    // No tile has come, but what tile() would return has changed, so listeners are told to ask
    // again.
    emit tileArrived();
    return true;
}

QString TileCache::key(const TileId& id) { return QStringLiteral("%1/%2/%3").arg(id.z).arg(id.x).arg(id.y); }

QImage TileCache::tile(const TileId& id) {
    if (template_.isEmpty()) return {};
    const QString k = key(id);
    // Returns a copy, because the cache owns the image and may delete it at a later insert.
    if (const QImage* img = memory_.object(k)) return *img;
    if (active_.contains(k) || missing_.contains(k)) return {};
    const QString path = QDir(cacheDir_).filePath(QString::fromStdString(tileCachePath(template_.toStdString(), id)));
    QImage fromDisk;
    // A file that cannot be decoded falls through to a new download.
    if (QFileInfo(path).isFile() && fromDisk.load(path)) {
        memory_.insert(k, new QImage(fromDisk));
        return fromDisk;
    }
    for (const TileId& q : queue_)
        if (q == id) return {};
    // The newest request first: the view that is on screen now.
    queue_.push_front(id);
    // Drops the oldest request. It is in neither active_ nor missing_, so a later tile() call can
    // queue it again.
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
        QNetworkReply* reply = net_->get(request);
        active_.insert(k);
        // Kept with the request so that a reply from a previous template is not stored as a tile
        // of the new one.
        const QString forTemplate = template_;
        connect(reply, &QNetworkReply::finished, this, [this, reply, id, k, forTemplate] {
            reply->deleteLater();
            // Frees the slot before pump() runs, or the next queued tile could not start.
            active_.remove(k);
            if (forTemplate == template_) finished(reply, id, k);
            pump();
        });
    }
}

void TileCache::finished(QNetworkReply* reply, const TileId& id, const QString& k) {
    QImage img;
    QByteArray data;
    if (reply->error() == QNetworkReply::NoError) {
        // Asks for one byte over the limit, so a reply of 4194305 bytes or more shows as too big
        // instead of being cut to fit.
        data = reply->read(kMaxTileBytes + 1);
        if (data.size() <= kMaxTileBytes) img.loadFromData(data);
    }
    if (img.isNull()) {
        ++failed_;
        missing_.insert(k);
        return;
    }
    ++fetched_;
    const QString path = QDir(cacheDir_).filePath(QString::fromStdString(tileCachePath(template_.toStdString(), id)));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The data goes to a temporary file that commit() renames, so a half-written tile never
    // appears under this name. If saving fails, the image still goes into memory.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(data);
        file.commit();
    }
    memory_.insert(k, new QImage(img));
    emit tileArrived();
}

}  // namespace zyr::route
