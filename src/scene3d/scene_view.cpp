#include "scene3d/scene_view.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "scene3d/scene_gl_widget.h"

bool SceneView::openGlUsable(QString* why, bool* softwareRenderer) {
    auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    // Platforms without real windows cannot host a GL widget at all.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return fail(QStringLiteral("platform %1 has no OpenGL windows").arg(platform));
    if (qEnvironmentVariableIntValue("ZYRGS_NO_OPENGL") != 0) return fail(QStringLiteral("switched off"));
    // The system's answer does not change while the program runs: asked once (each 3D view
    // asking made a context of its own at start-up), on the window's thread.
    struct Probe {
        bool ok = false, software = false;
        QString why;
    };
    static const Probe probe = [] {
        Probe p;
        QOpenGLContext context;
        if (!context.create()) return (p.why = QStringLiteral("no OpenGL context"), p);
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface))
            return (p.why = QStringLiteral("OpenGL context unusable"), p);
        const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
        p.software = isSoftwareRenderer(QString::fromLatin1(renderer ? renderer : ""));
        context.doneCurrent();
        p.ok = true;
        return p;
    }();
    if (!probe.ok) return fail(probe.why);
    if (softwareRenderer) *softwareRenderer = probe.software;
    return true;
}

bool SceneView::isSoftwareRenderer(const QString& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (glRenderer.contains(QLatin1String(name), Qt::CaseInsensitive)) return true;
    return false;
}

SceneView::SceneView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QString why;
    bool software = false;
    if (openGlUsable(&why, &software)) {
        software_ = software;
        gl_ = new SceneGlWidget(graph_, rig_, software, this);
        // Without tracking, moves would arrive only while a button is held.
        gl_->setMouseTracking(true);
        gl_->installEventFilter(this);
        layout->addWidget(gl_);
        // Queued because the signal can be emitted from inside the widget's own paint or frame
        // request, and showFallback() takes that widget away.
        connect(gl_, &SceneGlWidget::failed, this, &SceneView::showFallback, Qt::QueuedConnection);
    } else {
        showFallback(why);
    }
    // Created in both cases, since setRealtime() and realtime() use it unchecked; it stays stopped
    // until setRealtime(true).
    frameTimer_ = new QTimer(this);
    frameTimer_->setInterval(frameInterval);
    connect(frameTimer_, &QTimer::timeout, this, &SceneView::advance);
    clock_.start();
}

SceneView::~SceneView() = default;

void SceneView::showFallback(const QString& reason) {
    if (fallback_) return;
    if (gl_) {
        gl_->hide();
        gl_->deleteLater();
        gl_ = nullptr;
    }
    fallback_ = new QLabel(tr("3D视图不可用：无法创建OpenGL环境"), this);
    fallback_->setObjectName(QStringLiteral("lbl_scene_unavailable"));
    fallback_->setAlignment(Qt::AlignCenter);
    fallback_->setWordWrap(true);
    fallback_->setToolTip(reason);
    fallback_->setStyleSheet(QStringLiteral("QLabel { background: #2b2f36; color: #e8e8e8; font-size: 15px; }"));
    fallback_->installEventFilter(this);
    layout()->addWidget(fallback_);
}

QString SceneView::fallbackText() const { return fallback_ ? fallback_->text() : QString(); }

SceneGlWidget* SceneView::glWidget() const { return gl_; }

void SceneView::setRealtime(bool on) {
    if (on == frameTimer_->isActive()) return;
    if (on) {
        frameTimer_->start();
        // The first step runs now instead of one interval later.
        advance();
    } else {
        frameTimer_->stop();
    }
}

bool SceneView::realtime() const { return frameTimer_->isActive(); }

void SceneView::advance() {
    // Nothing to draw for a view no one can see.
    if (!gl_ || !gl_->isVisible() || (window() && window()->isMinimized())) return;
    // The animations move only what is in view; a frame is drawn only when the picture
    // would differ from the last one drawn.
    if (graph_.animationInView(gl_->viewProjection())) graph_.animate(animationSeconds(clock_.elapsed(), software_));
    // Read after animate(), so a step just taken counts as a change.
    const uint64_t state = graph_.drawnState();
    const QSize size = gl_->size();
    if (state == drawnState_ && size == drawnSize_) return;
    redraw();
}

double SceneView::animationSeconds(qint64 elapsedMs, bool softwareRenderer) {
    // A renderer that draws on the CPU pays for every frame: the slow idle animations then
    // step twice a second (so an idle window costs about 2.0 % of a core; 2.7 at five
    // steps), while changes of the scene itself (attitude, camera, model) are still drawn at
    // every tick.
    if (softwareRenderer) elapsedMs -= elapsedMs % softwareAnimationStep;
    return static_cast<double>(elapsedMs) / 1000.0;
}

void SceneView::redraw() {
    if (!gl_) return;
    // Recorded when the frame is requested, not when it arrives, so ticks in between don't ask
    // again for the same picture.
    drawnState_ = graph_.drawnState();
    drawnSize_ = gl_->size();
    gl_->requestFrame();
}

void SceneView::redrawIfChanged() {
    if (!gl_) return;
    if (graph_.drawnState() != drawnState_ || gl_->size() != drawnSize_) redraw();
}

int SceneView::framesDrawn() const { return gl_ ? gl_->framesDrawn() : 0; }

// Blocks until the frame is rendered and leaves the recorded state alone, so a later tick may
// still request the same picture.
QImage SceneView::renderImage() { return gl_ ? gl_->grabFramebuffer() : QImage(); }

bool SceneView::eventFilter(QObject* watched, QEvent* event) {
    // Handled events return true and stop here; positions are in the child's own coordinates.
    if (watched == gl_ || watched == fallback_) {
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                auto* e = static_cast<QMouseEvent*>(event);
                emit mousePressed(e->position().toPoint(), e->button());
                return true;
            }
            case QEvent::MouseMove: {
                auto* e = static_cast<QMouseEvent*>(event);
                emit mouseMoved(e->position().toPoint(), e->buttons());
                return true;
            }
            case QEvent::Wheel: {
                auto* e = static_cast<QWheelEvent*>(event);
                emit wheelTurned(e->angleDelta().y());
                return true;
            }
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
