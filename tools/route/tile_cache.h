// Map tiles from the user's tile server, kept on disk so a tile is fetched once, and in
// memory for drawing. Without a URL template there are no tiles and nothing is fetched.
#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <deque>

#include "route/geo.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace zyr::route {

class TileCache : public QObject {
    Q_OBJECT
public:
    explicit TileCache(const QString& cacheDir, QObject* parent = nullptr);

    // An empty template switches tiles off. False (and nothing changes) for a template that
    // cannot be used; see tileTemplateProblem.
    bool setUrlTemplate(const QString& urlTemplate);
    QString urlTemplate() const { return template_; }
    bool enabled() const { return !template_.isEmpty(); }
    QString cacheDir() const { return cacheDir_; }

    // The tile when it is at hand; otherwise a null image, and the tile is read from the disk
    // cache or requested from the server (tileArrived follows).
    QImage tile(const TileId& id);

    int fetched() const { return fetched_; }  // tiles downloaded
    int failed() const { return failed_; }    // requests that gave no image
    int inFlight() const { return static_cast<int>(active_.size()); }

    int maxParallel = 4;

signals:
    void tileArrived();

private:
    static QString key(const TileId& id);
    void pump();
    void finished(QNetworkReply* reply, const TileId& id, const QString& k);

    QString cacheDir_;
    QString template_;
    QNetworkAccessManager* net_ = nullptr;
    QCache<QString, QImage> memory_{256};
    QSet<QString> active_;   // requested, not answered
    QSet<QString> missing_;  // answered without an image; not asked again for this template
    std::deque<TileId> queue_;
    int fetched_ = 0;
    int failed_ = 0;
};

}  // namespace zyr::route
