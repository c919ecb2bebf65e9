#include "link/replay_link.h"

#include <QCoreApplication>

#include <filesystem>

#include "capture/capture_file.h"

namespace zyr {

namespace {

// A replay_text text in the interface's language.
std::string shown(std::string_view text) {
    return QCoreApplication::translate("ReplayLink", std::string(text).c_str()).toStdString();
}

}  // namespace

ReplayLink::ReplayLink(QObject* parent) : Link(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ReplayLink::feed);
}

ReplayLink::~ReplayLink() = default;

bool ReplayLink::open(const LinkOpenRequest& request, LinkOpenError& error) {
    const std::string& path = request.settings.replayFile;
    capture::FileReadError fileError;
    if (!capture::readCaptureFile(path, bytes_, fileError)) {
        std::string_view says = replay_text::kCannotRead;
        error.kind = LinkOpenFailure::Kind::BadSetting;
        error.detail = path;
        switch (fileError.refusal) {
            case capture::FileRefusal::Folder:
                says = replay_text::kIsFolder;
                break;
            case capture::FileRefusal::Pipe:
                says = replay_text::kIsPipe;
                break;
            case capture::FileRefusal::Device:
                says = replay_text::kIsDevice;
                break;
            case capture::FileRefusal::TooLarge:
                says = replay_text::kTooLarge;
                break;
            default:
                error.kind = LinkOpenFailure::Kind::NotFound;
                break;
        }
        error.logLine = shown(says) + path;
        if (!fileError.reason.empty()) error.logLine += " (" + fileError.reason + ")";
        return false;
    }
    capture::ReadError readError;
    if (!capture::readCapture(bytes_, capture_, readError) || !capture_.timed()) {
        error.kind = LinkOpenFailure::Kind::BadSetting;
        error.detail = capture_.timed() ? readError.message : "no capture header";
        error.logLine = shown(replay_text::kNotACapture) + path + " (" + error.detail + ")";
        bytes_.clear();
        capture_ = {};
        return false;
    }
    fileName_ = std::filesystem::path(path).filename().string();
    cursor_ = std::make_unique<capture::ReplayCursor>(capture_);
    clock_.start();
    cursor_->setSpeed(1, wall());
    open_ = true;
    finishedLogged_ = false;
    noSendLogged_ = false;
    // The first chunks go once the opening is complete, as a device's would.
    timer_.start(0);
    return true;
}

void ReplayLink::close() {
    timer_.stop();
    open_ = false;
}

bool ReplayLink::write(std::span<const uint8_t>) { return false; }

LinkWriteFailure ReplayLink::writeFailure() const {
    // Said once per opening; the later refusals are silent.
    if (noSendLogged_) return {std::string(), false};
    noSendLogged_ = true;
    return {shown(replay_text::kNoSend), false};
}

LinkDisplay ReplayLink::display() const {
    LinkDisplay d;
    d.open = true;
    d.btn_link_image = 1;
    d.btn_link = linkText(link_text::kCloseLink);
    d.gpb_linkset_enabled = false;
    d.RzLabel_linktype = shown(replay_text::kMode) + ":" + fileName_ + "\r" + capture_.header.link;
    return d;
}

std::optional<T_Link_Model> ReplayLink::modelWhileOpen() const {
    if (capture_.header.linkModel <= static_cast<uint8_t>(T_Link_Model::TCP))
        return static_cast<T_Link_Model>(capture_.header.linkModel);
    return T_Link_Model::UDP;
}

uint64_t ReplayLink::wall() const { return static_cast<uint64_t>(clock_.nsecsElapsed() / 1000); }

void ReplayLink::feed() {
    if (!open_ || !cursor_) return;
    const bool full = cursor_->speed() == capture::ReplayCursor::kFullSpeed;
    for (int n = 0; !full || n < kBatch; ++n) {
        // A chunk due within half a millisecond goes now: the timers wake to the nearest
        // millisecond, so the chunks keep their time within half a millisecond and the link
        // never spins waiting out a fraction of one.
        const capture::Record* r = cursor_->takeDue(wall() + kEarlyMicros);
        if (!r) break;
        received(r->bytes);
        // The receive road may have closed the link (a decoder asked to).
        if (!open_) return;
    }
    schedule();
}

void ReplayLink::schedule() {
    if (!open_ || !cursor_) return;
    if (cursor_->atEnd()) {
        if (!finishedLogged_) {
            finishedLogged_ = true;
            logLine(shown(replay_text::kFinished));
            emit stateChanged();
        }
        return;
    }
    const auto wait = cursor_->untilNext(wall());
    if (!wait) return;  // paused
    // To the nearest millisecond: a wake-up up to half a millisecond early takes the chunk.
    timer_.start(static_cast<int>(std::min<uint64_t>((*wait + kEarlyMicros) / 1000, 60'000)));
}

void ReplayLink::setSpeed(int speed) {
    if (!cursor_) return;
    cursor_->setSpeed(speed, wall());
    schedule();
    emit stateChanged();
}

int ReplayLink::speed() const { return cursor_ ? cursor_->speed() : 1; }

void ReplayLink::setPaused(bool paused) {
    if (!cursor_ || paused == cursor_->paused()) return;
    if (paused) {
        cursor_->pause(wall());
        timer_.stop();
    } else {
        cursor_->resume(wall());
        schedule();
    }
    emit stateChanged();
}

bool ReplayLink::paused() const { return cursor_ && cursor_->paused(); }

void ReplayLink::seek(uint64_t micros) {
    if (!cursor_) return;
    cursor_->seek(micros, wall());
    finishedLogged_ = false;
    emit jumped();
    if (!cursor_->paused()) {
        timer_.stop();
        feed();
    }
    emit stateChanged();
}

uint64_t ReplayLink::position() const { return cursor_ ? cursor_->position(wall()) : 0; }

uint64_t ReplayLink::duration() const { return cursor_ ? cursor_->duration() : 0; }

bool ReplayLink::finished() const { return !cursor_ || cursor_->atEnd(); }

}  // namespace zyr
