// Draws a SceneGraph with OpenGL: lit meshes, unlit translucent lines, textured text and
// a directional light, seen through a camera rig.
#pragma once

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scene_core.h"

class QOpenGLTexture;

class SceneGlWidget : public QOpenGLWidget, protected QOpenGLFunctions {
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
    int framesDrawn() const { return framesDrawn_; }

signals:
    // The context or the shaders could not be set up; nothing will be drawn.
    void failed(const QString& reason);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    struct GpuMesh {
        std::unique_ptr<QOpenGLBuffer> buffer;
        int count = 0;
        bool lines = false;
    };
    void uploadMeshes();
    QOpenGLTexture* textTexture(const std::string& text);
    void drawNode(int index, const zyr::scene::Mat4& viewProjection, bool translucentPass);
    void releaseGl();

    const zyr::scene::SceneGraph& graph_;
    const zyr::scene::CameraRig& rig_;
    QOpenGLShaderProgram program_;
    std::vector<GpuMesh> meshes_;
    std::map<std::string, std::unique_ptr<QOpenGLTexture>> textures_;
    bool ready_ = false;
    int framesDrawn_ = 0;
};
