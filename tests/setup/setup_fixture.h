// The setup page in a host window, built from a page rig whose frames are recorded (each
// with the time it left), and helpers to answer the six-face questions.
#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <memory>
#include <mutex>
#include <vector>

#include "page_rig.h"
#include "protocol/frame.h"
#include "qt_test_support.h"
#include "setup/setup_page.h"

namespace zyr::test {

using Bytes = std::vector<uint8_t>;

class SetupPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.start();
        rig.send = [this](std::span<const uint8_t> b) {
            std::lock_guard lock(mutex);
            if (!linkUp) return false;
            sent.emplace_back(b.begin(), b.end());
            sentAt.push_back(clock.nsecsElapsed());
            return true;
        };
        host.resize(1150, 700);
        page = std::make_unique<TForm_set>(rig.context(), &host);
        page->resize(host.size());
        host.show();
    }

    std::vector<Bytes> frames() {
        std::lock_guard lock(mutex);
        return sent;
    }
    // The command bytes (offset 4) of the frames sent so far.
    std::vector<int> commandValues() {
        std::vector<int> v;
        for (const Bytes& f : frames()) v.push_back(f.size() > 4 ? f[4] : -1);
        return v;
    }
    void feed(const Bytes& bytes) { rig.station.DATA_ANL(bytes); }

    // Waits for the next six-face question and answers it.
    enum class Answer { Ok, Cancel, Close };
    QMessageBox* waitForQuestion(int ms = 5000) {
        waitUntil([&] { return page->sixFaceBox() && page->sixFaceBox()->isVisible(); }, ms);
        return page->sixFaceBox();
    }
    bool answer(Answer a) {
        QMessageBox* box = waitForQuestion();
        if (!box) return false;
        if (a == Answer::Close)
            box->reject();
        else
            box->button(a == Answer::Ok ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        return true;
    }

    std::mutex mutex;
    bool linkUp = true;
    std::vector<Bytes> sent;
    std::vector<qint64> sentAt;  // nanoseconds
    QElapsedTimer clock;
    PageRig rig;
    QWidget host;
    std::unique_ptr<TForm_set> page;
};

}  // namespace zyr::test
