// TForm_help, the page "帮助信息": a read-only text with the welcome, the features and the
// frequently asked questions, and "打开示例代码", which hands out the device-side sample code.
#pragma once

#include <memory>

#include "ui/page_context.h"
#include "ui/page_form.h"

class QPushButton;
class QTextBrowser;

namespace zyr::docs {
class DocumentOpener;
}

class TForm_help : public PageForm {
    Q_OBJECT
public:
    explicit TForm_help(const PageContext& context, QWidget* parent = nullptr);
    ~TForm_help() override;

    // "打开示例代码": the reminder, then the sample source and header.
    void btn1Click();

    // How the page writes and opens the sample code (tests set where files open).
    zyr::docs::DocumentOpener& documents();

    QTextBrowser* redt_help = nullptr;
    QPushButton* btn1 = nullptr;

    // The page's text (HTML).
    static QString helpText();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PageContext ctx_;
    std::unique_ptr<zyr::docs::DocumentOpener> documents_;
};
