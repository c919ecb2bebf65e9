#include "help/help_page.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "help/documents.h"
#include "ui/station_events.h"

namespace {

// Translated where it is shown: the translator is installed after this exists.
const char* const kSampleReminder =
    QT_TRANSLATE_NOOP("TForm_help", "示例代码仅供参考，具体使用还请参考协议和对应下位机程序！");

}  // namespace

TForm_help::TForm_help(const PageContext& context, QWidget* parent) : PageForm(context, parent), ctx_(context) {
    auto report = [this](const QString& text) { ctx_.events.messageBox(text.toStdString()); };
    documents_ = std::make_unique<zyr::docs::DocumentOpener>(ctx_.dataDir, report);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    redt_help = new QTextBrowser(this);
    redt_help->setObjectName(QStringLiteral("redt_help"));
    redt_help->setReadOnly(true);
    redt_help->setOpenLinks(false);
    redt_help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    redt_help->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Word wrap first, then the text, so it is laid out wrapped from the start.
    redt_help->setLineWrapMode(QTextEdit::WidgetWidth);
    redt_help->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    redt_help->setHtml(helpText());
    layout->addWidget(redt_help, 1);

    btn1 = new QPushButton(tr("打开示例代码"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    layout->addWidget(btn1);
    connect(btn1, &QPushButton::clicked, this, &TForm_help::btn1Click);
}

// Defined here because the header just declares DocumentOpener, and unique_ptr needs the full type
// to delete it.
TForm_help::~TForm_help() = default;

zyr::docs::DocumentOpener& TForm_help::documents() { return *documents_; }

void TForm_help::btn1Click() {
    ctx_.events.messageBox(QCoreApplication::translate("TForm_help", kSampleReminder).toStdString());
    documents_->openSampleCode();
}

void TForm_help::resizeEvent(QResizeEvent* event) {
    PageForm::resizeEvent(event);
    // Asks for a repaint of the whole visible text once the base class has handled the new size.
    redt_help->viewport()->update();
}

QString TForm_help::helpText() {
    // The page's HTML around its texts: each heading, paragraph, list item, question and answer
    // is one text to translate.
    const auto item = [](const QString& text) { return QStringLiteral("<li>") + text + QStringLiteral("</li>\n"); };
    const auto faq = [](const QString& question, const QString& answer) {
        return QStringLiteral("<p><b>") + question + QStringLiteral("</b><br>\n") + answer + QStringLiteral("</p>\n");
    };
    QString html = QStringLiteral("\n<h2>") + tr("欢迎使用ZYR科创地面站！") + QStringLiteral("</h2>\n");
    html += QStringLiteral("<p>") +
            tr("官网：www.zyr-gs.example　　论坛：bbs.zyr-gs.example　　"
               "淘宝店：shop.zyr-gs.example　　交流群：ZYR地面站用户群") +
            QStringLiteral("</p>\n");
    html += QStringLiteral("<p>") +
            tr("地面站程序持续更新。遇到问题时，请先确认使用的是最新版本；"
               "每个页面的详细说明可在该页面按底部状态栏的“?”按钮打开。") +
            QStringLiteral("</p>\n\n");
    html += QStringLiteral("<h3>") + tr("升级说明") + QStringLiteral("</h3>\n<ul>\n");
    html +=
        item(tr("设置文件（MainSet.INI、RX1SET.INI、RX2SET.INI、WAVESET.INI、ControlSet.INI）"
                "保存在“文档/ZYR_GS”文件夹中，升级后自动沿用。"));
    html += item(tr("旧版本保存的设置文件可以直接读取，无需转换。"));
    html += item(tr("升级飞控固件前，请先在“飞控设置”页把PID导出保存。"));
    html += QStringLiteral("</ul>\n\n<h3>") + tr("功能简介") + QStringLiteral("</h3>\n<ul>\n");
    html += item(tr("<b>高速串口通信</b>：支持串口、USB_HID和UDP三种连接方式，在“程序设置”页选择，按底部“打开连接”。"));
    html += item(tr("<b>基本收发</b>：十六进制或文本方式收发，五个发送框，发送1可定时自动发送。"));
    html += item(tr("<b>高级收码</b>：按功能码显示协议帧；用户帧的每个数值可自定义类型并送入数据容器。"));
    html += item(tr("<b>高速波形显示</b>：54路数据任选20路实时绘制，可缩放、暂停和保存。"));
    html += item(tr("<b>飞控状态</b>：三维姿态、仪表、传感器原始值、遥控通道、电机输出、电池和GPS信息。"));
    html += item(tr("<b>飞控设置</b>：读取和写入18组PID，传感器校准，PID表导入导出。"));
    html += item(tr("<b>地图显示</b>：无线定位模块的基站和位置在三维场景中显示。"));
    html += item(tr("<b>摇杆控制</b>：用游戏摇杆或键盘每20毫秒发送十路控制通道。"));
    html += item(tr("<b>CSV记录</b>：选定的数据按定时或按帧写入CSV文件。"));
    html += item(tr("<b>固件更新</b>：通过下位机升级程序更新固件，或经J-Link烧写引导程序。"));
    html += QStringLiteral("</ul>\n\n<h3>") + tr("常见问题") + QStringLiteral("</h3>\n");
    html += faq(tr("问：打开连接后没有任何数据？"),
                tr("答：检查端口号和波特率是否与下位机一致；在“基本收发”页以HEX格式查看是否收到字节。"
                   "收到字节但页面不更新时，多为校验失败，可暂时关闭“程序设置”中的“数据校验”确认。"));
    html += faq(tr("问：串口列表中找不到设备？"),
                tr("答：确认驱动已安装、数据线支持数据传输；"
                   "Linux下当前用户需要有串口的读写权限（通常加入 dialout 组后重新登录）。"));
    html += faq(tr("问：USB_HID 搜索不到设备？"),
                tr("答：只识别 VID 0483 的 ZYR 设备。请重新插拔后按“搜索”；Linux下需要安装随程序提供的 udev 规则。"));
    html +=
        faq(tr("问：UDP 连接收不到数据？"), tr("答：电脑需与数传模块在同一网络；“目标IP”“目标Port”填模块的地址和端口，"
                                               "“本地Port”与模块发送的目标端口一致，并允许防火墙放行该端口。"));
    html += faq(tr("问：写入PID时提示失败？"),
                tr("答：写入需要飞控逐帧应答，请确认链路稳定、飞控固件支持PID写入，并在上锁状态下操作。"));
    html += faq(tr("问：自己的下位机如何接入地面站？"),
                tr("答：按“程序设置”页的“通信协议”打开协议表，按下方“打开示例代码”取得下位机示例代码，"
                   "把帧的组包函数移植到自己的程序中即可。"));
    return html;
}
