// The window's message boxes under a burst of device message frames: a text already open is
// counted on its box, at most three boxes of frames are open at once, the log keeps one line
// per frame, and the window's own boxes still open.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include "app/main_window.h"
#include "link/link_manager.h"
#include "protocol/frame.h"
#include "protocol/station.h"
#include "qt_test_support.h"
#include "window_rig.h"

using namespace zyr::test;

namespace {

std::vector<QMessageBox*> visibleBoxes(const TForm_main& w) {
    std::vector<QMessageBox*> boxes;
    for (QMessageBox* b : w.findChildren<QMessageBox*>(QStringLiteral("station_message")))
        if (b->isVisible()) boxes.push_back(b);
    return boxes;
}

QStringList boxTexts(const TForm_main& w) {
    QStringList texts;
    for (QMessageBox* b : visibleBoxes(w)) texts << b->text();
    texts.sort();
    return texts;
}

int logLines(const TForm_main& w, const QString& line) {
    return static_cast<int>(w.logPane()->toPlainText().split('\n').count(line));
}

std::vector<uint8_t> messageFrame(uint8_t id, uint8_t result) {
    return zyr::buildDeviceFrame(zyr::dev::MSG, std::vector<uint8_t>{id, result});
}

TEST(MessageBoxes, ABurstOfMessageFramesOpensAtMostThreeBoxesAndCountsRepeats) {
    QTemporaryDir dir;
    auto w = openMainWindow(dir.path(), {QStringLiteral("-fast")});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    zyr::Station& st = w->station();
    const int before = static_cast<int>(visibleBoxes(*w).size());
    ASSERT_EQ(before, 0);

    // One datagram: five different messages, forty times each, interleaved.
    struct Message {
        uint8_t id, result;
        QString text;
    };
    const Message messages[] = {{0x01, 0x01, QStringLiteral("加速度计校准完成！")},
                                {0x02, 0x01, QStringLiteral("陀螺仪校准完成！")},
                                {0x03, 0x01, QStringLiteral("磁罗盘校准完成！")},
                                {0x10, 0x40, QStringLiteral("ZYR数传模块设置成功！")},
                                {0x10, 0xA1, QStringLiteral("ZYR数传模块恢复默认设置成功！")}};
    std::vector<uint8_t> datagram;
    for (int k = 0; k < 40; ++k)
        for (const Message& m : messages) {
            const auto f = messageFrame(m.id, m.result);
            datagram.insert(datagram.end(), f.begin(), f.end());
        }
    st.DATA_ANL(datagram);

    ASSERT_TRUE(waitUntil([&] { return logLines(*w, messages[4].text) == 40; }));
    for (const Message& m : messages) EXPECT_EQ(logLines(*w, m.text), 40) << "one log line per frame";
    EXPECT_EQ(boxTexts(*w),
              (QStringList{QStringLiteral("加速度计校准完成！（×40）"), QStringLiteral("磁罗盘校准完成！（×40）"),
                           QStringLiteral("陀螺仪校准完成！（×40）")}));

    // The window's own boxes are not held back by the frames' boxes, and count repeats too.
    emit w->link().generalError(QStringLiteral("'x' is not a valid integer value"));
    emit w->link().generalError(QStringLiteral("'x' is not a valid integer value"));
    ASSERT_EQ(visibleBoxes(*w).size(), 4u);
    EXPECT_TRUE(boxTexts(*w).contains(QStringLiteral("'x' is not a valid integer value（×2）")));

    // A box closed by the user makes room for the next message's box.
    for (QMessageBox* b : visibleBoxes(*w))
        if (b->text().startsWith(messages[0].text)) b->accept();
    ASSERT_TRUE(waitUntil([&] { return visibleBoxes(*w).size() == 3u; }));
    st.DATA_ANL(messageFrame(messages[3].id, messages[3].result));
    EXPECT_TRUE(boxTexts(*w).contains(messages[3].text)) << "a new box, counted from one";
    st.DATA_ANL(messageFrame(messages[4].id, messages[4].result));
    EXPECT_EQ(visibleBoxes(*w).size(), 4u) << "three of frames and the window's own";
    for (QMessageBox* b : visibleBoxes(*w)) EXPECT_NE(b->windowModality(), Qt::ApplicationModal);
    w->close();
}

}  // namespace
