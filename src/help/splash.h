// TForm_load, the splash window at start: a borderless, always-on-top, centred 603 × 301
// window whose transparent panel turns in, slides its headline, fades in its pictures and
// then offers "进入地面站". A click on the entry text closes it at any time; the three link
// texts open the web site, the forum and the web shop.
//
// It never blocks: the window shows it and goes on; closing it only removes it. Two seconds
// after its animation ends it closes itself, unless the pointer is over it then (it closes
// once the pointer has left), so the working window behind it is never hidden for long.
#pragma once

#include <QLabel>
#include <QWidget>

#include <functional>

class QSequentialAnimationGroup;
class QTimer;
class QGraphicsOpacityEffect;
class SplashPanel;

// A text that takes the hover colour while the mouse is over it and reports clicks.
class HoverLabel : public QLabel {
    Q_OBJECT
public:
    HoverLabel(const QString& objectName, const QString& text, QWidget* parent);
    static QColor normalColor();
    static QColor hoverColor();  // RGB 30,230,162
    QColor color() const;

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setColor(const QColor& c);
    QColor color_;
};

class TForm_load : public QWidget {
    Q_OBJECT
public:
    // Animation steps in milliseconds; tests run them short.
    struct Timings {
        int turn = 1000;     // the panel turns in about its X axis
        int delay = 1000;    // from the start until the headline moves
        int headline = 800;  // the headline slides in from X = 500
        int second = 800;    // the second picture fades in
        int brand = 200;     // the brand picture fades in, the link texts with it
        int linger = 2000;   // after the end, until the splash closes itself (not while the
                             // pointer is over it); negative: it stays until clicked
    };

    explicit TForm_load(QWidget* parent = nullptr) : TForm_load(Timings{}, parent) {}
    TForm_load(const Timings& timings, QWidget* parent = nullptr);
    ~TForm_load() override;

    static constexpr int kWidth = 603;
    static constexpr int kHeight = 301;
    static constexpr int kHeadlineStartX = 500;

    // Starts the animation (also done by the first show).
    void start();
    // True once the entry text reads "进入地面站".
    bool finished() const;

    // Opens a web address (the shell's OPEN_URL); the desktop's default handler unless set.
    std::function<void(const QString&)> openUrl;

    HoverLabel* lbl_enter = nullptr;  // "正在载入..." / "进入地面站"
    HoverLabel* lbl_site = nullptr;   // "ZYR官网"
    HoverLabel* lbl_forum = nullptr;  // "ZYR论坛"
    HoverLabel* lbl_shop = nullptr;   // "ZYR淘宝"
    SplashPanel* panel() const { return panel_; }

    static const QString kSiteUrl;
    static const QString kForumUrl;
    static const QString kShopUrl;

signals:
    // The splash closed (by the entry text or otherwise).
    void closed();
    // The animation reached its end.
    void animationFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setBrandOpacity(qreal opacity);

    Timings timings_;
    SplashPanel* panel_ = nullptr;
    QSequentialAnimationGroup* sequence_ = nullptr;
    QGraphicsOpacityEffect* enterEffect_ = nullptr;
    QList<QGraphicsOpacityEffect*> linkEffects_;
    QTimer* linger_ = nullptr;
    QPoint dragFrom_;
    bool started_ = false;
    bool finished_ = false;
};

// The panel: paints the backdrop, the headline and the two pictures, turned about its X
// axis by `turn` degrees (90: edge-on, 0: flat).
class SplashPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal turn READ turn WRITE setTurn)
    Q_PROPERTY(qreal headlineX READ headlineX WRITE setHeadlineX)
    Q_PROPERTY(qreal secondOpacity READ secondOpacity WRITE setSecondOpacity)
    Q_PROPERTY(qreal brandOpacity READ brandOpacity WRITE setBrandOpacity)
public:
    explicit SplashPanel(QWidget* parent);

    qreal turn() const { return turn_; }
    void setTurn(qreal degrees);
    qreal headlineX() const { return headlineX_; }
    void setHeadlineX(qreal x);
    qreal secondOpacity() const { return secondOpacity_; }
    void setSecondOpacity(qreal o);
    qreal brandOpacity() const { return brandOpacity_; }
    void setBrandOpacity(qreal o);

    static constexpr int kHeadlineEndX = 24;

signals:
    void brandOpacityChanged(qreal opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal turn_ = 90;
    qreal headlineX_ = 500;
    qreal secondOpacity_ = 0;
    qreal brandOpacity_ = 0;
};
