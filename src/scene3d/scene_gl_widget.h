// Draws a SceneGraph with OpenGL: lit meshes, unlit translucent lines, textured text and
// a directional light, seen through a camera rig.
//
// The frame is rendered off screen on a thread of the widget's own (an OpenGL context on an
// offscreen surface, into a framebuffer object), read back once, and painted as an image
// like any other widget. The window around it therefore stays an ordinary raster window: a
// GL widget inside a window makes every repaint of every other widget go through OpenGL
// composition of the whole window, which under a software renderer costs more than the 3D
// frames themselves. And the window's thread never waits for a frame: under a software
// renderer one takes several milliseconds, which would hold back every timer of the window
// (the joystick's control tick among them) while it is drawn.
//
// A frame is asked for with requestFrame(); the state of the graph at that moment is copied
// (meshes are shared, not copied) and rendered while the window goes on; the picture is
// painted when it arrives. Requests while a frame is being drawn coalesce into one frame of
// the latest state. Repaints that only expose the view (a menu closing over it, a window
// moved) reuse the last image.
#pragma once

#include <QImage>
#include <QSurfaceFormat>
#include <QWidget>

#include <memory>

#include "scene3d/scene_core.h"

class QOffscreenSurface;
class QThread;
class SceneRenderer;

class SceneGlWidget : public QWidget {
    Q_OBJECT
public:
    SceneGlWidget(const zyr::scene::SceneGraph& graph, const zyr::scene::CameraRig& rig, bool softwareRenderer,
                  QWidget* parent = nullptr);
    ~SceneGlWidget() override;

    static constexpr float kFieldOfView = 45.0f;
    // The camera's view and projection for the widget's current size.
    zyr::scene::Mat4 viewProjection() const;
    // Multisampled edges, except under a software renderer, where each sample costs CPU time
    // on every frame.
    static int samplesFor(bool softwareRenderer) { return softwareRenderer ? 0 : 4; }
    // Mesa's software renderer starts one rasteriser thread per processor by default. The 3D
    // views draw small pictures on a render thread of their own, where those threads cost
    // more in waking up than they save: unless the user chose a number (LP_NUM_THREADS), it
    // renders on the render thread alone. Call before the first OpenGL context exists; other
    // drivers ignore the variable.
    static void preferLeanSoftwareRenderer();

    // A new frame of the graph as it is now, drawn on the render thread while the view is
    // shown; painted when it arrives.
    void requestFrame();
    // A new frame, rendered now (the caller waits); a null image when OpenGL failed.
    QImage grabFramebuffer();
    // Frames that arrived (or were grabbed) so far.
    int framesDrawn() const { return framesDrawn_; }
    // A frame is being drawn on the render thread.
    bool frameInFlight() const { return inFlight_; }

    // The format the frames are rendered with (samples, depth).
    QSurfaceFormat format() const { return format_; }
    // GL_RENDERER of the context, once it was set up (empty before or when it failed).
    QString rendererName() const { return rendererName_; }

    // What one frame shows (defined where it is rendered).
    struct Job;

signals:
    // The context or the shaders could not be set up; nothing will be drawn.
    void failed(const QString& reason);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool ensureGl();
    std::shared_ptr<Job> makeJob();
    void submit();
    void frameArrived(const QImage& image, uint64_t seq);
    QSize pixelSize() const;

    const zyr::scene::SceneGraph& graph_;
    const zyr::scene::CameraRig& rig_;
    QSurfaceFormat format_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<SceneRenderer> renderer_;  // used on the render thread only
    QThread* thread_ = nullptr;
    QObject* worker_ = nullptr;  // lives on the render thread; runs its calls
    QImage image_;
    QString rendererName_;
    bool ready_ = false;
    bool broken_ = false;
    bool dirty_ = true;
    bool inFlight_ = false;
    uint64_t nextSeq_ = 1;
    uint64_t shownSeq_ = 0;
    int framesDrawn_ = 0;
};
