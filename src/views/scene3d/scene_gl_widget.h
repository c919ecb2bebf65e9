// Draws a SceneGraph with OpenGL: lit meshes, unlit translucent lines, textured text and
// a directional light, seen through a camera rig.
//
// The frame is rendered off screen (an OpenGL context on an offscreen surface, into a
// framebuffer object), read back once, and painted as an image like any other widget. The
// window around it therefore stays an ordinary raster window: a GL widget inside a window
// makes every repaint of every other widget go through OpenGL composition of the whole
// window, which under a software renderer costs more than the 3D frames themselves.
// Repaints that only expose the view (a menu closing over it, a window moved) reuse the
// last image; a new frame is rendered only when asked (requestFrame) or when the size
// changed.
#pragma once

#include <QImage>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QSurfaceFormat>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scene_core.h"

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QOpenGLTexture;

class SceneGlWidget : public QWidget, protected QOpenGLFunctions {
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

    // A new frame at the next paint.
    void requestFrame();
    // A new frame, rendered now; a null image when OpenGL failed.
    QImage grabFramebuffer();
    int framesDrawn() const { return framesDrawn_; }

    // The rendering context, for callers that query it (make it current first).
    QOpenGLContext* context() const { return context_.get(); }
    bool makeCurrent();
    void doneCurrent();
    // The format the frames are rendered with (samples, depth).
    QSurfaceFormat format() const { return format_; }

signals:
    // The context or the shaders could not be set up; nothing will be drawn.
    void failed(const QString& reason);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct GpuMesh {
        std::unique_ptr<QOpenGLBuffer> buffer;
        int count = 0;
        bool lines = false;
    };
    bool ensureGl();
    void renderFrame();
    void paintScene(bool upsideDown);
    void uploadMeshes();
    QOpenGLTexture* textTexture(const std::string& text);
    void drawNode(int index, const zyr::scene::Mat4& viewProjection, bool translucentPass);
    void releaseGl();

    const zyr::scene::SceneGraph& graph_;
    const zyr::scene::CameraRig& rig_;
    QSurfaceFormat format_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    QOpenGLShaderProgram program_;
    std::vector<GpuMesh> meshes_;
    std::map<std::string, std::unique_ptr<QOpenGLTexture>> textures_;
    QImage image_;
    bool ready_ = false;
    bool broken_ = false;
    bool dirty_ = true;
    int framesDrawn_ = 0;
};
