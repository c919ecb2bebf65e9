#include "scene3d/scene_gl_widget.h"

#include <QFont>
#include <QImage>
#include <QMatrix4x4>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ui/platform.h"

using namespace zyr::scene;

namespace {

const char* kVertexShader = R"(
attribute vec3 a_pos;
attribute vec3 a_normal;
attribute vec2 a_uv;
uniform mat4 u_mvp;
uniform mat3 u_normal;
varying vec3 v_normal;
varying vec2 v_uv;
void main() {
    gl_Position = u_mvp * vec4(a_pos, 1.0);
    v_normal = u_normal * a_normal;
    v_uv = a_uv;
}
)";

const char* kFragmentShader = R"(
uniform vec4 u_color;
uniform bool u_lit;
uniform bool u_textured;
uniform sampler2D u_tex;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform float u_ambient;
varying vec3 v_normal;
varying vec2 v_uv;
void main() {
    vec4 c = u_color;
    if (u_textured) {
        if (v_uv.x < 0.0) discard;
        vec4 t = texture2D(u_tex, v_uv);
        if (t.a < 0.15) discard;
        c = vec4(t.rgb, t.a * u_color.a);
    }
    if (u_lit) {
        vec3 n = normalize(v_normal);
        float diffuse = max(dot(n, -u_lightDir), 0.0);
        float fill = 0.2 * max(dot(n, u_lightDir), 0.0);
        vec3 h = normalize(-u_lightDir + vec3(0.0, 0.0, 1.0));
        float specular = pow(max(dot(n, h), 0.0), 24.0) * 0.25;
        c.rgb = c.rgb * (u_ambient + (1.0 - u_ambient) * diffuse + fill) * u_lightColor + vec3(specular);
    }
    gl_FragColor = c;
}
)";

// The render thread yields to the window's thread when both want the processor: a frame
// a little late is invisible, a late timer of the window is not (the control tick).
void lowerThisThreadsPriority() {
    if (!zyr::platform::lowerCurrentThreadPriority()) QThread::currentThread()->setPriority(QThread::LowPriority);
}

QMatrix4x4 toQt(const Mat4& m) {
    QMatrix4x4 q;
    std::memcpy(q.data(), m.m.data(), sizeof(float) * 16);  // both column-major
    return q;
}

}  // namespace

// What one frame shows: the graph as it was when the frame was asked for (meshes shared),
// the camera's view and projection, and the size in pixels.
struct SceneGlWidget::Job {
    SceneGraph graph;
    Mat4 viewProjection;
    QSize pixels;
    qreal devicePixelRatio = 1;
    uint64_t seq = 0;
};

// The OpenGL side: context, shaders, buffers, textures. Every call runs on the render thread.
class SceneRenderer : protected QOpenGLFunctions {
public:
    explicit SceneRenderer(QSurfaceFormat format) : format_(format) {}

    // Creates the context on the calling (render) thread and builds the shaders. `surface`
    // was created on the window's thread, as offscreen surfaces must be.
    bool init(QOffscreenSurface* surface, QString& why, QString& rendererName) {
        surface_ = surface;
        context_ = std::make_unique<QOpenGLContext>();
        context_->setFormat(format_);
        if (!context_->create()) return (why = QStringLiteral("no valid OpenGL context"), false);
        if (!context_->makeCurrent(surface_)) return (why = QStringLiteral("OpenGL context unusable"), false);
        initializeOpenGLFunctions();
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        rendererName = QString::fromLatin1(name ? name : "");
        if (!program_.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
            !program_.addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) ||
            !(program_.bindAttributeLocation("a_pos", 0), program_.bindAttributeLocation("a_normal", 1),
              program_.bindAttributeLocation("a_uv", 2), program_.link())) {
            why = program_.log();
            context_->doneCurrent();
            return false;
        }
        context_->doneCurrent();
        return true;
    }

    // The frame, read back into an image in the window's pixel format; null on failure.
    QImage render(const SceneGlWidget::Job& job);

    void release() {
        if (!context_ || !context_->makeCurrent(surface_)) return;
        meshes_.clear();
        textures_.clear();
        fbo_.reset();
        program_.removeAllShaders();
        context_->doneCurrent();
        context_.reset();
    }

private:
    struct GpuMesh {
        std::unique_ptr<QOpenGLBuffer> buffer;
        int count = 0;
        bool lines = false;
    };
    void paintScene(const SceneGlWidget::Job& job, bool upsideDown);
    void uploadMeshes(const SceneGraph& graph);
    QOpenGLTexture* textTexture(const std::string& text);
    void drawNode(const SceneGraph& graph, int index, const Mat4& viewProjection, bool translucentPass);

    QSurfaceFormat format_;
    QOffscreenSurface* surface_ = nullptr;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    QOpenGLShaderProgram program_;
    std::vector<GpuMesh> meshes_;
    std::map<std::string, std::unique_ptr<QOpenGLTexture>> textures_;
};

QImage SceneRenderer::render(const SceneGlWidget::Job& job) {
    if (!context_ || !context_->makeCurrent(surface_)) return {};
    const QSize pixels = job.pixels;
    if (!fbo_ || fbo_->size() != pixels) {
        QOpenGLFramebufferObjectFormat f;
        f.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        f.setSamples(std::max(0, format_.samples()));
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(pixels, f);
    }
    // Without multisampling the frame is drawn upside down and read straight into the image
    // in the window's own pixel format: rows come back top-down and painting it is a plain
    // copy. Otherwise the framebuffer object resolves the samples and flips the rows.
    const bool direct = fbo_->format().samples() == 0 && !context_->isOpenGLES();
    fbo_->bind();
    glViewport(0, 0, pixels.width(), pixels.height());
    paintScene(job, direct);
    QImage image;
    if (direct) {
        image = QImage(pixels, QImage::Format_RGB32);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, pixels.width(), pixels.height(), GL_BGRA, GL_UNSIGNED_BYTE, image.bits());
        fbo_->release();
    } else {
        fbo_->release();
        image = fbo_->toImage();
    }
    context_->doneCurrent();
    // Set here, while the image has one owner: setting it later would copy the pixels.
    image.setDevicePixelRatio(job.devicePixelRatio);
    return image;
}

void SceneRenderer::uploadMeshes(const SceneGraph& graph) {
    while (static_cast<int>(meshes_.size()) < graph.meshCount()) {
        const Mesh& m = graph.mesh(static_cast<int>(meshes_.size()));
        GpuMesh g;
        g.buffer = std::make_unique<QOpenGLBuffer>(QOpenGLBuffer::VertexBuffer);
        g.buffer->create();
        g.buffer->bind();
        g.buffer->allocate(m.vertices.data(), static_cast<int>(m.vertices.size() * sizeof(Vertex)));
        g.buffer->release();
        g.count = static_cast<int>(m.vertices.size());
        g.lines = m.kind == Mesh::Kind::Lines;
        meshes_.push_back(std::move(g));
    }
}

QOpenGLTexture* SceneRenderer::textTexture(const std::string& text) {
    auto it = textures_.find(text);
    if (it != textures_.end()) return it->second.get();
    // Bold letters with a light rim on a transparent ground; the mesh shows the texture
    // across its whole face, so the text is fitted into the image.
    QImage image(1024, 170, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QFont font(QStringLiteral("Sans"));
        font.setBold(true);
        font.setPixelSize(150);
        QPainterPath path;
        const QString s = QString::fromStdString(text);
        path.addText(0, 0, font, s);
        const QRectF r = path.boundingRect();
        const qreal k = std::min((image.width() - 16) / r.width(), (image.height() - 16) / r.height());
        p.translate(image.width() / 2.0, image.height() / 2.0);
        p.scale(k, k);
        p.translate(-r.center());
        p.setPen(QPen(QColor(255, 255, 255), 6 / k));
        p.setBrush(QColor(30, 80, 190));
        p.drawPath(path);
    }
    auto texture = std::make_unique<QOpenGLTexture>(image.mirrored());
    texture->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);
    texture->setMagnificationFilter(QOpenGLTexture::Linear);
    texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    return (textures_[text] = std::move(texture)).get();
}

void SceneRenderer::drawNode(const SceneGraph& graph, int index, const Mat4& viewProjection, bool translucentPass) {
    const Node& n = graph.node(index);
    if (n.mesh < 0 || n.mesh >= static_cast<int>(meshes_.size())) return;
    const bool translucent = n.material.color.a < 0.999f || meshes_[n.mesh].lines;
    if (translucent != translucentPass) return;
    const Mat4 model = graph.world(index);
    program_.setUniformValue("u_mvp", toQt(viewProjection * model));
    program_.setUniformValue("u_normal", toQt(model).normalMatrix());
    const Color& c = n.material.color;
    program_.setUniformValue("u_color", QVector4D(c.r, c.g, c.b, c.a));
    program_.setUniformValue("u_lit", n.material.lit);
    QOpenGLTexture* texture = n.text.empty() ? nullptr : textTexture(n.text);
    program_.setUniformValue("u_textured", texture != nullptr);
    if (texture) texture->bind(0);

    GpuMesh& g = meshes_[n.mesh];
    g.buffer->bind();
    program_.enableAttributeArray(0);
    program_.enableAttributeArray(1);
    program_.enableAttributeArray(2);
    program_.setAttributeBuffer(0, GL_FLOAT, offsetof(Vertex, px), 3, sizeof(Vertex));
    program_.setAttributeBuffer(1, GL_FLOAT, offsetof(Vertex, nx), 3, sizeof(Vertex));
    program_.setAttributeBuffer(2, GL_FLOAT, offsetof(Vertex, u), 2, sizeof(Vertex));
    glDrawArrays(g.lines ? GL_LINES : GL_TRIANGLES, 0, g.count);
    g.buffer->release();
    if (texture) texture->release(0);
}

void SceneRenderer::paintScene(const SceneGlWidget::Job& job, bool upsideDown) {
    const SceneGraph& graph = job.graph;
    const Color& bg = graph.background;
    // The frame is opaque: alpha stays 1 wherever translucent parts blend in, so the image
    // can be painted without blending.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Mirroring the picture vertically also mirrors the turn of every triangle.
    glFrontFace(upsideDown ? GL_CW : GL_CCW);
    uploadMeshes(graph);

    const Mat4 vp = upsideDown ? Mat4::scaling({1, -1, 1}) * job.viewProjection : job.viewProjection;

    program_.bind();
    const Vec3 light = normalized(graph.light.direction);
    program_.setUniformValue("u_lightDir", QVector3D(light.x, light.y, light.z));
    const Color& lc = graph.light.color;
    program_.setUniformValue("u_lightColor", QVector3D(lc.r, lc.g, lc.b));
    program_.setUniformValue("u_ambient", graph.light.ambient);
    program_.setUniformValue("u_tex", 0);

    // Opaque parts first, then lines and translucent parts blended over them without
    // writing depth, so grids never hide what lies behind them.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (int i = 0; i < graph.nodeCount(); ++i)
        if (graph.shown(i)) drawNode(graph, i, vp, false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (int i = 0; i < graph.nodeCount(); ++i)
        if (graph.shown(i)) drawNode(graph, i, vp, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    program_.release();
}

// ------------------------------------------------------------------------------------------
// SceneGlWidget

SceneGlWidget::SceneGlWidget(const SceneGraph& graph, const CameraRig& rig, bool softwareRenderer, QWidget* parent)
    : QWidget(parent), graph_(graph), rig_(rig) {
    format_ = QSurfaceFormat::defaultFormat();
    format_.setDepthBufferSize(24);
    format_.setSamples(samplesFor(softwareRenderer));
    // The image covers the whole widget: no background to fill first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

SceneGlWidget::~SceneGlWidget() {
    if (!thread_) return;
    // The frame being drawn finishes first (the render thread runs its calls in order); the
    // image it posts back is dropped with this widget. The renderer's GL objects (and the
    // shader program, a QObject of that thread) go on the thread that made them.
    QMetaObject::invokeMethod(
        worker_,
        [this] {
            renderer_->release();
            renderer_.reset();
        },
        Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete worker_;
    delete thread_;
}

void SceneGlWidget::preferLeanSoftwareRenderer() {
    if (qEnvironmentVariableIsEmpty("LP_NUM_THREADS")) qputenv("LP_NUM_THREADS", "0");
}

Mat4 SceneGlWidget::viewProjection() const {
    const float aspect = height() > 0 ? float(width()) / float(height()) : 1.0f;
    return Mat4::perspective(kFieldOfView, aspect, 0.1f, 500.0f) * rig_.view(graph_);
}

QSize SceneGlWidget::pixelSize() const {
    return (QSizeF(size()) * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
}

bool SceneGlWidget::ensureGl() {
    if (ready_) return true;
    if (broken_) return false;
    surface_ = std::make_unique<QOffscreenSurface>();
    surface_->setFormat(format_);
    surface_->create();
    QString why;
    bool ok = surface_->isValid();
    if (!ok) why = QStringLiteral("OpenGL context unusable");
    if (ok) {
        thread_ = new QThread;
        thread_->setObjectName(QStringLiteral("scene render"));
        worker_ = new QObject;
        worker_->moveToThread(thread_);
        thread_->start();
        QString name;
        // Made on the render thread, which uses it: its shader program and the shaders the
        // program makes as its children belong to that thread.
        QMetaObject::invokeMethod(
            worker_,
            [&] {
                lowerThisThreadsPriority();
                renderer_ = std::make_unique<SceneRenderer>(format_);
                ok = renderer_->init(surface_.get(), why, name);
            },
            Qt::BlockingQueuedConnection);
        rendererName_ = name;
    }
    if (!ok) {
        broken_ = true;
        emit failed(why);
        return false;
    }
    ready_ = true;
    return true;
}

std::shared_ptr<SceneGlWidget::Job> SceneGlWidget::makeJob() {
    auto job = std::make_shared<Job>();
    job->graph = graph_;
    job->viewProjection = viewProjection();
    job->pixels = pixelSize();
    job->devicePixelRatio = devicePixelRatioF();
    job->seq = nextSeq_++;
    return job;
}

void SceneGlWidget::requestFrame() {
    dirty_ = true;
    submit();
}

void SceneGlWidget::submit() {
    // A hidden view draws when it is shown; while a frame is being drawn, its arrival
    // sends the next one.
    if (!dirty_ || inFlight_ || !isVisible()) return;
    if (!ensureGl()) {
        update();
        return;
    }
    dirty_ = false;
    inFlight_ = true;
    auto job = makeJob();
    QMetaObject::invokeMethod(
        worker_,
        [this, job, r = renderer_.get()] {
            const QImage image = r->render(*job);
            // Posted to the window's thread; dropped if the widget is gone by then.
            QMetaObject::invokeMethod(
                this, [this, image, seq = job->seq] { frameArrived(image, seq); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void SceneGlWidget::frameArrived(const QImage& image, uint64_t seq) {
    inFlight_ = false;
    // A frame grabbed meanwhile is newer than this one.
    if (!image.isNull() && seq > shownSeq_) {
        image_ = image;
        shownSeq_ = seq;
        ++framesDrawn_;
        update();
    }
    submit();
}

QImage SceneGlWidget::grabFramebuffer() {
    if (!ensureGl()) return {};
    auto job = makeJob();
    QImage image;
    QMetaObject::invokeMethod(
        worker_, [&, r = renderer_.get()] { image = r->render(*job); }, Qt::BlockingQueuedConnection);
    if (image.isNull()) return image;
    image_ = image;
    shownSeq_ = job->seq;
    ++framesDrawn_;
    update();
    return image_;
}

void SceneGlWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    submit();
}

void SceneGlWidget::paintEvent(QPaintEvent*) {
    if (image_.isNull() || image_.size() != pixelSize()) {
        dirty_ = true;
        submit();
    }
    QPainter p(this);
    const Color& bg = graph_.background;
    if (image_.isNull()) {
        p.fillRect(rect(), QColor::fromRgbF(bg.r, bg.g, bg.b));
    } else if (image_.size() == pixelSize()) {
        p.drawImage(QPoint(0, 0), image_);
    } else {
        // Resized: the last frame stretched until the new one arrives.
        p.drawImage(rect(), image_);
    }
}
