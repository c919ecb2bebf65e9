#include "help/attention_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLabel* line(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // Lets the user mark and copy the text, such as the name of the chat group.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A link label: opens its address with the desktop's default program. Its object name is
// the untranslated caption, so it stays the same in every language.
QLabel* link(const QString& name, const QString& text, const QString& url, QWidget* parent) {
    auto* l = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(url, text.toHtmlEscaped()), parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::RichText);
    l->setOpenExternalLinks(true);
    l->setToolTip(url);
    return l;
}

QHBoxLayout* row(QLabel* first, std::initializer_list<QLabel*> rest) {
    auto* h = new QHBoxLayout;
    h->setSpacing(12);
    h->addWidget(first);
    for (QLabel* l : rest) h->addWidget(l);
    // The stretch takes the spare width, so the labels stay together at the left.
    h->addStretch(1);
    return h;
}

}  // namespace

TForm_attention::TForm_attention(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("Form_attention"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("特别提醒"));
    setFixedSize(kClientWidth, kClientHeight);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 8, 12, 8);
    v->setSpacing(2);
    QLabel* head = line(tr("特别提醒："), this);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    v->addWidget(head);
    v->addWidget(
        line(tr("地面站程序持续更新，请关注ZYR官网动态，若有使用问题，请先确认所使用的程序是否是最新版。"), this));
    v->addLayout(
        row(line(tr("上位机下载地址："), this), {link(QStringLiteral("ZYR官网下载页"), tr("ZYR官网下载页"),
                                                      QStringLiteral("https://www.zyr-gs.example/download"), this),
                                                 link(QStringLiteral("ZYR论坛下载帖"), tr("ZYR论坛下载帖"),
                                                      QStringLiteral("https://bbs.zyr-gs.example/download"), this)}));
    v->addWidget(line(tr("关于通信协议的疑问，请查看上位机内通信协议文档。"), this));
    v->addWidget(line(tr("如何使用请参考相应下位机代码或者参考ZYR飞控源码。"), this));
    v->addWidget(line(tr("若有BUG反馈或其他问题，欢迎至ZYR论坛发帖讨论、反馈。"), this));
    v->addLayout(row(line(tr("ZYR科创综合论坛："), this),
                     {link(QStringLiteral("bbs.zyr-gs.example"), QStringLiteral("bbs.zyr-gs.example"),
                           QStringLiteral("https://bbs.zyr-gs.example/"), this)}));
    v->addWidget(line(tr("ZYR地面站用户交流群：ZYR地面站用户群"), this));
    v->addStretch(1);

    // Centred over the main window, or on the screen.
    const QRect area =
        parent ? parent->window()->geometry()
               : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect());
    if (area.isValid()) move(area.center() - rect().center());
}
