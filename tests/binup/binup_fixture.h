// The firmware page in a PageRig, with its files in a temporary folder and the file dialog
// replaced by a list of answers.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <memory>

#include "binup/binup_page.h"
#include "page_rig.h"

namespace zyr::test {

class BinupFixture : public ::testing::Test {
protected:
    using Bytes = std::vector<uint8_t>;

    // Called by each test rather than from SetUp, so a test can prepare files or answers before
    // the page exists.
    void makePage() {
        PageContext ctx = rig.context(dir.path() + QLatin1Char('/'));
        ctx.setBanner = [this](const QString& t) { banners.push_back(t.toStdString()); };
        page = std::make_unique<TForm_binup>(ctx, &host);
        page->setFileChooser([this](const QString&, const QString& filter) {
            filters.push_back(filter);
            // With no answer queued the chooser returns a null string, as QFileDialog does on
            // cancel. The filter is recorded either way.
            if (answers.empty()) return QString();
            const QString a = answers.front();
            answers.pop_front();
            return a;
        });
        host.show();
    }

    QString writeFile(const QString& name, const Bytes& bytes) {
        const QString path = dir.filePath(name);
        // Creates missing folders, so name may contain a subpath. The file is closed, and so
        // flushed, when f leaves scope.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }
    // Ten header bytes, then the body. Both versions are stored high byte first: hw 0x0102 becomes
    // 01 02 at offsets 4 and 5.
    static Bytes zyrImage(uint8_t type, uint16_t hw, uint16_t sw, const Bytes& body) {
        Bytes b(10 + body.size());
        const uint8_t head[10] = {'Z',         'Y', 'R', type, uint8_t(hw >> 8), uint8_t(hw), uint8_t(sw >> 8),
                                  uint8_t(sw), 0,   0};
        std::copy(std::begin(head), std::end(head), b.begin());
        std::copy(body.begin(), body.end(), b.begin() + 10);
        return b;
    }
    static Bytes pattern(std::size_t n) {
        Bytes b(n);
        // The xor with i >> 8 keeps neighbouring 256-byte blocks different: byte 0 is 0, but byte
        // 256 is 1.
        for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 131) ^ (i >> 8));
        return b;
    }
    // Loads through the button, as the operator does.
    void load(const QString& path) {
        // Queued before the click, because click() runs the handler before it returns.
        answers.push_back(path);
        page->btn_loadbin->click();
    }
    bool logged(const std::string& line) {
        const auto l = rig.logs();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    long countLogged(const std::string& prefix) {
        const auto l = rig.logs();
        return std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.starts_with(prefix); });
    }

    QTemporaryDir dir;
    PageRig rig;
    QWidget host;
    // Declared after host so that it is destroyed first; a Qt parent deletes the children it still
    // has, and the pointer would then delete the page again.
    std::unique_ptr<TForm_binup> page;
    std::deque<QString> answers;
    QStringList filters;
    std::vector<std::string> banners;
};

}  // namespace zyr::test
