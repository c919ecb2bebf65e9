// The CSV page in a host window on a page rig, recording into a temporary folder, with
// device frames to feed the station and the recorded file read back as lines.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "excel/excel_page.h"
#include "page_rig.h"
#include "protocol/frame.h"
#include "protocol/station.h"
#include "qt_test_support.h"

namespace zyr::test {

using Bytes = std::vector<uint8_t>;

// Builds a status frame with angles in hundredths: a roll of -325 reaches the CSV file as -3.25.
// The order and width of the puts are the payload layout, 12 bytes here, so a value moved or
// resized shifts what follows it.
inline Bytes statusFrame(int16_t rolCenti, int16_t pitCenti, int16_t yawCenti) {
    Bytes p;
    putI16(p, rolCenti);
    putI16(p, pitCenti);
    putI16(p, yawCenti);
    putI32(p, 150);
    putU8(p, 1);
    putU8(p, 0);
    return buildFrame(kHeadFromDevice, dev::STATUS, p);
}

// Puts accX first and then 10, 20 .. 80, so a column can be told by its value: ACC_Y gives 10,
// ACC_Z 20 and MAG_X 60.
inline Bytes sensorFrame(int16_t accX) {
    Bytes p;
    putI16(p, accX);
    for (int i = 1; i < 9; ++i) putI16(p, static_cast<int16_t>(i * 10));
    return buildFrame(kHeadFromDevice, dev::SENSER, p);
}

// User frame 1 with five Int16 values 1 .. 5 (times `scale`), which feed data
// containers 1 .. 5.
inline Bytes userFrame(int16_t scale) {
    Bytes p;
    // The product must fit Int16, so scale can go up to 6553; scale 100 sends 100, 200 .. 500.
    for (int16_t v = 1; v <= 5; ++v) putI16(p, static_cast<int16_t>(v * scale));
    return buildFrame(kHeadFromDevice, dev::USER_FIRST, p);
}

// Splits at CRLF and keeps what follows the last one, so n breaks give n + 1 entries. A file
// ending in a blank line thus adds two empty entries, and empty text gives one.
inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

class ExcelPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto& uf = rig.station.userFrames;
        uf.Frame_Enable[0] = true;
        for (int i = 0; i < 5; ++i) {
            uf.Frame_DataType[0][static_cast<std::size_t>(i)] = Int16;
            uf.Data_From[static_cast<std::size_t>(i)] = 0;
            uf.Data_Addr[static_cast<std::size_t>(i)] = i;
        }
        // Points the other containers away from frame index 0, so the user frame does not fill
        // them and a trigger such as User_Data6 gets no row from it.
        for (int i = 5; i < kDataContainers; ++i) uf.Data_From[static_cast<std::size_t>(i)] = 9;
        host.resize(900, 600);
        page = std::make_unique<TForm_excel>(rig.context(dir.path() + QLatin1Char('/')), &host);
        page->resize(host.size());
        host.show();
        path = dir.filePath(QStringLiteral("rec.csv"));
        page->edt_saveaddr->setText(path);
    }

    void feed(const Bytes& b) { rig.station.DATA_ANL(b); }
    // "开始写入"/"停止写入"; a start on the file of an earlier recording replaces it.
    void clickBegin() {
        page->btn_begin->click();
        if (page->existsQuestion()) page->replaceButton()->click();
    }
    void check(const char* header) { page->columnBox(*zyr::excel::columnByHeader(header))->setChecked(true); }
    void trigger(const char* name) { page->cbb_writeevt->setCurrentIndex(*zyr::excel::triggerByName(name)); }
    std::string fileText() const {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll().toStdString();
    }
    std::vector<std::string> lines() const { return splitLines(fileText()); }
    bool idle() const {
        return page->btn_begin->text() == QStringLiteral("开始写入") && page->grp_dataset->isEnabled() &&
               page->cbb_writeevt->isEnabled() && !page->recording() && !rig.station.CSV_WRITE_ENABLE;
    }

    // Members are destroyed in reverse order: page goes before host, on which it was built, and
    // before rig, whose context it was given.
    QTemporaryDir dir;
    PageRig rig;
    QWidget host;
    std::unique_ptr<TForm_excel> page;
    QString path;
};

}  // namespace zyr::test
