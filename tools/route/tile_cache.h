// Map tiles from the user's tile server, kept on disk so a tile is fetched once, and in
// memory for drawing. Without a URL template there are no tiles and nothing is fetched.
//
// Every download is bounded: a body larger than the tile limit is cut off as soon as it
// passes it, and a transfer that stalls longer than the transfer timeout is given up. A tile
// the server could not deliver (no connection, a timeout, a server error) is asked for again
// after a pause that doubles with each failed round, up to the longest pause, and starts
// again from the shortest once a tile arrives: a planner started offline shows its tiles once
// the server answers. A tile the server refuses (not found, too large, not an image) is not
// asked for again for this template. Memory holds at most memoryLimit() bytes of images; the
// disk cache at most diskLimit() bytes, the oldest files (by modification time) going first.
#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <deque>

#include "route/geo.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace zyr::route {

class TileCache : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMaxTileBytes = 4 * 1024 * 1024;
    static constexpr int kDefaultTransferTimeoutMs = 10000;
    static constexpr int kDefaultRetryFirstMs = 2000;
    static constexpr int kDefaultRetryLongestMs = 5 * 60 * 1000;
    static constexpr qint64 kDefaultMemoryBytes = 64 * 1024 * 1024;
    static constexpr qint64 kDefaultDiskBytes = 500ll * 1000 * 1000;

    explicit TileCache(const QString& cacheDir, QObject* parent = nullptr);

    // An empty template switches tiles off. False (and nothing changes) for a template that
    // cannot be used; see tileTemplateProblem.
    bool setUrlTemplate(const QString& urlTemplate);
    QString urlTemplate() const { return template_; }
    bool enabled() const { return !template_.isEmpty(); }
    // The template asks over plain http: every tile request shows where the map is looked at.
    bool plainHttp() const { return template_.startsWith(QLatin1String("http://")); }
    QString cacheDir() const { return cacheDir_; }

    // The tile when it is at hand; otherwise a null image, and the tile is read from the disk
    // cache or requested from the server (tileArrived follows).
    QImage tile(const TileId& id);

    int fetched() const { return fetched_; }  // tiles downloaded
    int failed() const { return failed_; }    // requests that gave no image
    int inFlight() const { return static_cast<int>(active_.size()); }
    bool retryPending() const { return retry_.isActive(); }

    // Bounds; see above.
    void setMaxTileBytes(qint64 bytes) { maxTileBytes_ = bytes; }
    void setTransferTimeout(int ms) { transferTimeoutMs_ = ms; }
    void setRetryPauses(int firstMs, int longestMs);
    void setMemoryLimit(qint64 bytes);
    qint64 memoryLimit() const { return memory_.maxCost(); }
    qint64 memoryUsed() const { return memory_.totalCost(); }
    // Trims the disk cache to the new bound at once.
    void setDiskLimit(qint64 bytes);
    qint64 diskLimit() const { return diskLimit_; }
    qint64 diskUsed() const { return diskUsed_; }

    int maxParallel = 4;

signals:
    void tileArrived();
    // The disk cache's size changed (a tile written, old ones trimmed).
    void diskUsageChanged(qint64 bytes);

private:
    static QString key(const TileId& id);
    void pump();
    void finished(QNetworkReply* reply, const TileId& id, const QString& k, bool tooBig);
    void retryLater(const QString& k);
    void scanDisk();
    void trimDisk();
    QString filePath(const TileId& id) const;

    QString cacheDir_;
    QString template_;
    QNetworkAccessManager* net_ = nullptr;
    QCache<QString, QImage> memory_{kDefaultMemoryBytes};  // cost: bytes of the image
    QSet<QString> active_;                                 // requested, not answered
    QSet<QString> missing_;                                // refused by the server; not asked again for this template
    QSet<QString> retrying_;                               // failed; asked again when retry_ runs out
    std::deque<TileId> queue_;
    QTimer retry_;
    qint64 maxTileBytes_ = kDefaultMaxTileBytes;
    int transferTimeoutMs_ = kDefaultTransferTimeoutMs;
    int retryFirstMs_ = kDefaultRetryFirstMs;
    int retryLongestMs_ = kDefaultRetryLongestMs;
    int retryNextMs_ = kDefaultRetryFirstMs;
    qint64 diskLimit_ = kDefaultDiskBytes;
    qint64 diskUsed_ = 0;
    int fetched_ = 0;
    int failed_ = 0;
};

}  // namespace zyr::route
