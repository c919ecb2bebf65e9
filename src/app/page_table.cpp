#include "app/page_table.h"

#include <QCoreApplication>

#include "binup/binup_page.h"
#include "cam/cam_page.h"
#include "control/control_page.h"
#include "excel/excel_page.h"
#include "help/help_page.h"
#include "mavlink/mavlink_page.h"
#include "radiolink/radiolink_page.h"
#include "radiolocation/radiolocation_page.h"
#include "setup/setup_page.h"
#include "state/state_page.h"
#include "terminal/rx1_page.h"
#include "terminal/rx2_page.h"
#include "wave/wave_page.h"

namespace {

// A page built from its context, with its identity from its row.
template <typename Page>
PageForm* makePage(const PageContext& context, const PageRow& row) {
    PageContext own = context;
    own.page = {QString::fromUtf8(row.objectName), pageFloatTitle(row), row.canFloat};
    return new Page(own);
}

#define ZYRGS_PAGE(Page) makePage<Page>

using F = PageFrameId;

// class, objectName, sheet, caption, frame, may float, floating title, close order, help document,
// factory. Captions and floating titles are marked for translation and translated where they
// are shown; help documents are file names.
constexpr PageRow kPages[] = {
    {"TForm_rx1", "Form_rx1", "TabSheet_rx1", QT_TRANSLATE_NOOP("PageTable", "基本收发"), F::Main, true,
     QT_TRANSLATE_NOOP("PageTable", "ZYR地面站-基本收发"), 1, "HELP-基本收码.pdf", ZYRGS_PAGE(TForm_rx1)},
    {"TForm_rx2", "Form_rx2", "TabSheet_rx2", QT_TRANSLATE_NOOP("PageTable", "高级收码"), F::Main, true,
     QT_TRANSLATE_NOOP("PageTable", "ZYR地面站-高级收码"), 0, "HELP-高级收码.pdf", ZYRGS_PAGE(TForm_rx2)},
    {"TForm_wave", "Form_wave", "TabSheet_wave", QT_TRANSLATE_NOOP("PageTable", "数据波形"), F::Main, true,
     QT_TRANSLATE_NOOP("PageTable", "ZYR地面站-波形显示"), 2, "HELP-数据波形.pdf", ZYRGS_PAGE(TForm_wave)},
    {"TForm_state", "Form_state", "TabSheet_state", QT_TRANSLATE_NOOP("PageTable", "飞控状态"), F::Main, true,
     QT_TRANSLATE_NOOP("PageTable", "ZYR地面站-飞控状态"), 0, "HELP-飞控状态.pdf", ZYRGS_PAGE(TForm_state)},
    {"TForm_set", "Form_set", "TabSheet_set", QT_TRANSLATE_NOOP("PageTable", "飞控设置"), F::Main, true,
     QT_TRANSLATE_NOOP("PageTable", "ZYR地面站-飞控设置"), 0, "HELP-飞控设置.pdf", ZYRGS_PAGE(TForm_set)},
    {"TForm_excel", "Form_excel", "TabSheet_excel", "EXCEL", F::Main, false, "", 3, "HELP-EXCEL.pdf",
     ZYRGS_PAGE(TForm_excel)},
    {"TForm_binup", "Form_binup", "TabSheet_binup", QT_TRANSLATE_NOOP("PageTable", "固件烧写"), F::Other, false, "", 0,
     "HELP-固件更新.pdf", ZYRGS_PAGE(TForm_binup)},
    {"TForm_radiolocation", "Form_radiolocation", "TabSheet_radiolocation", QT_TRANSLATE_NOOP("PageTable", "无线定位"),
     F::Other, true, QT_TRANSLATE_NOOP("PageTable", "无线定位"), 0, "HELP-LOC.pdf", ZYRGS_PAGE(TForm_radiolocation)},
    {"TForm_radiolink", "Form_radiolink", "TabSheet_radiolink", QT_TRANSLATE_NOOP("PageTable", "ZYR数传"), F::Other,
     false, "", 0, "HELP-RL.pdf", ZYRGS_PAGE(TForm_radiolink)},
    {"TForm_cam", "Form_cam", "TabSheet_cam", "CAM", F::Other, false, "", 5, "", ZYRGS_PAGE(TForm_cam)},
    {"TForm_mavlink", "Form_mavlink", "TabSheet_mavlink", "MavLink", F::Other, false, "", 0, "",
     ZYRGS_PAGE(TForm_mavlink)},
    {"TForm_control", "Form_control", "TabSheet_control", QT_TRANSLATE_NOOP("PageTable", "飞行控制"), F::Other, true,
     QT_TRANSLATE_NOOP("PageTable", "ZYR地面站-摇杆控制"), 4, "HELP-飞行控制.pdf", ZYRGS_PAGE(TForm_control)},
    {"TForm_help", "Form_help", "TabSheet_help", QT_TRANSLATE_NOOP("PageTable", "帮助信息"), F::Other, false, "", 0, "",
     ZYRGS_PAGE(TForm_help)},
};

#undef ZYRGS_PAGE

}  // namespace

// The rows live in static storage, so the span and pointers to its rows stay valid while the
// program runs.
std::span<const PageRow> pageTable() { return kPages; }

QString pageCaption(const PageRow& row) { return QCoreApplication::translate("PageTable", row.caption); }

QString pageFloatTitle(const PageRow& row) {
    return *row.floatTitle ? QCoreApplication::translate("PageTable", row.floatTitle) : QString();
}

// Exact, case-sensitive search: "Form_cam" gives the CAM row, while "Form_main" or an empty name
// gives null, which callers must check for.
const PageRow* pageRowByObjectName(const QString& objectName) {
    for (const PageRow& row : kPages)
        if (objectName == QLatin1String(row.objectName)) return &row;
    return nullptr;
}
