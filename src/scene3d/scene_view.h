// A reusable 3D view: owns a SceneGraph and a camera rig, draws them with OpenGL, advances
// the scene's animations while real-time drawing is on, and reports mouse presses, drags
// and wheel turns so the page decides what they do. Where OpenGL cannot be used (no
// context, or a platform without windows) it shows a plain message in place of the view.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <cstdint>

#include "scene3d/scene_core.h"

class QLabel;
class QTimer;
class SceneGlWidget;

class SceneView : public QWidget {
    Q_OBJECT
public:
    explicit SceneView(QWidget* parent = nullptr);
    ~SceneView() override;

    zyr::scene::SceneGraph& graph() { return graph_; }
    const zyr::scene::SceneGraph& graph() const { return graph_; }
    zyr::scene::CameraRig& rig() { return rig_; }

    // Real-time drawing: every `frameInterval` ms the animations in view advance, and a frame
    // is drawn when the picture changed (attitude, model, camera, an animation in view) and
    // the view can be seen. Off, the view only redraws when asked (redraw()) or when the
    // window needs it.
    void setRealtime(bool on);
    bool realtime() const;
    static constexpr int frameInterval = 50;
    // Under a software renderer animations advance in steps of this many ms.
    static constexpr int softwareAnimationStep = 500;
    // The animation time for `elapsedMs` since the view was made.
    static double animationSeconds(qint64 elapsedMs, bool softwareRenderer);

    // A repaint with the scene as it is now.
    void redraw();
    // A repaint only when the scene changed since the last one.
    void redrawIfChanged();
    // One real-time step: animations in view to the time since the view was made, then a
    // repaint if the picture changed.
    void advance();
    // Frames drawn so far (0 without OpenGL).
    int framesDrawn() const;

    bool hasOpenGl() const { return gl_ != nullptr; }
    SceneGlWidget* glWidget() const;
    // The current frame, drawn now; a null image without OpenGL.
    QImage renderImage();
    // The message shown instead of the view, empty while the view works.
    QString fallbackText() const;

    // True when OpenGL can be used here; `why` gets the reason when not, `softwareRenderer`
    // whether the renderer draws on the CPU.
    static bool openGlUsable(QString* why = nullptr, bool* softwareRenderer = nullptr);
    // True for a GL_RENDERER string of a renderer that draws on the CPU (llvmpipe and kin).
    static bool isSoftwareRenderer(const QString& glRenderer);

signals:
    void mousePressed(const QPoint& pos, Qt::MouseButton button);
    void mouseMoved(const QPoint& pos, Qt::MouseButtons buttons);
    void wheelTurned(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFallback(const QString& reason);

    zyr::scene::SceneGraph graph_;
    zyr::scene::CameraRig rig_;
    SceneGlWidget* gl_ = nullptr;
    QLabel* fallback_ = nullptr;
    QTimer* frameTimer_ = nullptr;
    QElapsedTimer clock_;
    bool software_ = false;
    // What the last requested frame showed, and at which size.
    uint64_t drawnState_ = 0;
    QSize drawnSize_;
};
