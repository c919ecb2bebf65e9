/*
 * Passes station hook calls on to the window, decoding text from UTF-8 on the way. Log lines go
 * through the window's own queue, while boxes, labels and wave points go straight to widgets. Only
 * the PID edit values are stored here, and both accessors take the mutex for them.
 */
#include "app_hooks.h"

#include <QLabel>
#include <QMessageBox>

#include "main_window.h"
#include "program_settings_page.h"
#include "wave_page.h"

void AppHooks::logLine(std::string_view text) {
    window_.Richedit_AddLine(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void AppHooks::messageBox(std::string_view text) {
    // Opened without a nested event loop, so the receive road is never held up by it.
    auto* box = new QMessageBox(QMessageBox::Information, window_.windowTitle(),
                                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
                                &window_);
    box->setObjectName(QStringLiteral("station_message"));
    // open() returns at once, so the box must outlive this call and deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void AppHooks::versionLabels(const zyr::VersionLabels& l) {
    ProgramSettingsPage* page = window_.settingsPage();
    // The settings page exists only after the window's first show; labels arriving earlier are
    // dropped.
    if (!page) return;
    page->lbl_hw_type->setText(QString::fromStdString(l.lbl_hw_type));
    page->lbl_hw_ver->setText(QString::fromStdString(l.lbl_hw_ver));
    page->lbl_sw_ver->setText(QString::fromStdString(l.lbl_sw_ver));
    page->lbl_pt_ver->setText(QString::fromStdString(l.lbl_pt_ver));
}

void AppHooks::setPidEditValue(int group, int term, int value) {
    std::lock_guard lock(pidMutex_);
    // Groups count from 1 and terms from 0: group 18, term 2 is pid_[17][2]. Callers must stay
    // within 1..18 and 0..2.
    pid_[group - 1][term] = value;
}

int AppHooks::pidEditValue(int group, int term) {
    std::lock_guard lock(pidMutex_);
    return pid_[group - 1][term];
}

void AppHooks::wavePoint(int slot, int32_t x, float y) {
    if (Form_wave) Form_wave->addPoint(slot, x, y);
}
