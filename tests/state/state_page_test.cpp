#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cmath>

#include "protocol/frame.h"
#include "qt_test_support.h"
#include "scene3d/scene_gl_widget.h"
#include "scene3d/scene_view.h"
#include "state/attitude_indicator.h"
#include "state/blink_label.h"
#include "state_test_support.h"

using zyr::test::StatePageRig;

namespace {

// The rig is a base class, so the station and page are built before the snapshot reference below
// is bound. GoogleTest makes a new fixture for each test, so telemetry does not carry over.
class StatePage : public ::testing::Test, protected StatePageRig {
protected:
    zyr::Telemetry& snap = station.snap;

    // Matches a descendant by name and type, so a control of another class counts as absent. A
    // function that returns a value cannot use ASSERT: a failed lookup is recorded and null
    // returned, and callers that dereference the result need the control to exist.
    template <typename T = QWidget>
    T* named(const char* name) const {
        auto* w = page->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Labels are tried before line edits. If neither matches, the failure is recorded and the
    // calling test goes on with an empty string.
    QString textOf(const char* name) const {
        if (auto* l = page->findChild<QLabel*>(QLatin1String(name))) return l->text();
        if (auto* e = page->findChild<QLineEdit*>(QLatin1String(name))) return e->text();
        ADD_FAILURE() << "no text control " << name;
        return {};
    }
    int barOf(const char* name) const { return named<QProgressBar>(name)->value(); }
};

}  // namespace

TEST_F(StatePage, EveryNamedControlExistsWithItsCaption) {
    const char* names[] = {"dxScene1",
                           "RzSizePanel1",
                           "RzPanel_dpy",
                           "RzPanel_alt",
                           "AbVCInd",
                           "iSlidingScale_alt_prs",
                           "pnl1",
                           "RzLabel_flymodel",
                           "RzLabel_armed",
                           "RzLabel_fast_alt",
                           "RzLabel_fast_speed_hor",
                           "RzLabel_fast_speed_ver",
                           "RzLabel_fast_rol",
                           "RzLabel_fast_pit",
                           "RzLabel_fast_yaw",
                           "nbe_acc_x",
                           "nbe_gyr_y",
                           "nbe_mag_z",
                           "nbe_alt_prs",
                           "nbe_alt_csb",
                           "nbe_speed_x",
                           "nbe_speed_y",
                           "nbe_speed_z",
                           "nbe_votage",
                           "nbe_current",
                           "nbe_gps_lng",
                           "nbe_gps_lat",
                           "nbe_gps_svnum",
                           "nbe_gps_rta",
                           "RzLabel19",
                           "RzLabel22",
                           "RzLabel27"};
    for (const char* n : names) named(n);
    for (const char* k : {"thr", "yaw", "rol", "pit", "aux1", "aux6"}) {
        named<QProgressBar>(qPrintable(QStringLiteral("prs_rc_%1").arg(k)));
        named<QLineEdit>(qPrintable(QStringLiteral("nbe_rc_%1").arg(k)));
    }
    for (int m = 1; m <= 8; ++m) {
        named<QProgressBar>(qPrintable(QStringLiteral("prs_moto_%1").arg(m)));
        named<QLineEdit>(qPrintable(QStringLiteral("nbe_moto_%1").arg(m)));
    }
    const struct {
        const char* name;
        const char* title;
    } groups[] = {{"RzGroupBox5", "飞控状态"},
                  {"RzGroupBox1", "接收机"},
                  {"RzGroupBox2", "电机输出"},
                  {"RzGroupBox3", "传感器数据"},
                  {"RzGroupBox4", "GPS信息"}};
    for (const auto& g : groups) EXPECT_EQ(named<QGroupBox>(g.name)->title(), QString::fromUtf8(g.title));
    EXPECT_EQ(named("RzGroupBox1")->toolTip(), QStringLiteral("飞机接收到的控制数据"));
    EXPECT_EQ(page->tim_ui->interval(), 50);
    EXPECT_TRUE(page->tim_ui->isActive());  // enabled when the page is created
    EXPECT_TRUE(named<QLineEdit>("nbe_gps_lng")->isReadOnly());
    EXPECT_EQ(named<QLineEdit>("nbe_gps_lng")->alignment(), Qt::AlignCenter);
    EXPECT_EQ(named("RzPanel_alt")->width(), 64);
    EXPECT_EQ(named("pnl1")->height(), 217);
}

// Modes 1 to 3 have texts of their own; 0 and 4 lie on either side of that range and both give the
// unknown text. Odd modes are armed, so both captions appear.
TEST_F(StatePage, FlightModeAndArmedTexts) {
    const char* modes[] = {"未知", "姿态", "定高", "定点", "未知"};
    for (int m = 0; m <= 4; ++m) {
        snap.FLY_MODEL = static_cast<uint8_t>(m);
        snap.FLY_ARMED = (m % 2) == 1;
        page->tim_uiTimer();
        EXPECT_EQ(textOf("RzLabel_flymodel"), QString::fromUtf8(modes[m])) << m;
        EXPECT_EQ(textOf("RzLabel_armed"), snap.FLY_ARMED ? QStringLiteral("解锁") : QStringLiteral("锁定"));
    }
}

TEST_F(StatePage, ReceiverBarsClampAndRoundTiesToEven) {
    // The bar shows (raw - 1000) / 10, held to 0..100. Two ties tell the rounding rule: 1505 is
    // 50.5 and goes down to 50, 1515 is 51.5 and goes up to 52. Rounding halves upwards would give
    // 51 for the first.
    const struct {
        int raw, percent;
    } cases[] = {{999, 0}, {1000, 0}, {1500, 50}, {1505, 50}, {1515, 52}, {2000, 100}, {2001, 100}};
    for (const auto& c : cases) {
        snap.RC_THROT = c.raw;
        page->tim_uiTimer();
        EXPECT_EQ(barOf("prs_rc_thr"), c.percent) << c.raw;
        EXPECT_EQ(textOf("nbe_rc_thr"), QString::number(c.raw));  // the raw value, unclamped
    }
    // Each row reads its own channel: THR, YAW, ROL, PIT, AUX1 .. AUX6.
    int32_t* channels[] = {&snap.RC_THROT, &snap.RC_YAW,  &snap.RC_ROLL, &snap.RC_PITCH, &snap.RC_AUX1,
                           &snap.RC_AUX2,  &snap.RC_AUX3, &snap.RC_AUX4, &snap.RC_AUX5,  &snap.RC_AUX6};
    // The ten values differ, so a row wired to the wrong channel is noticed: index 3 gets 1300,
    // which must appear as 30 on its bar.
    for (int i = 0; i < 10; ++i) *channels[i] = 1000 + 100 * i;
    page->tim_uiTimer();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(page->prs_rc[i]->value(), 10 * i) << i;
        EXPECT_EQ(page->nbe_rc[i]->text(), QString::number(1000 + 100 * i)) << i;
    }
}

TEST_F(StatePage, MotorBarsRoundTiesToEvenAndEachRowReadsItsMotor) {
    // The percentage is the output divided by 10, so these are ties at 45.5 and 44.5. Half to even
    // gives 46 and 44; rounding halves upwards would give 45 for the second.
    snap.MOTO_PWM_1 = 455;
    snap.MOTO_PWM_2 = 445;
    snap.MOTO_PWM_8 = 1200;  // above the scale: the text keeps the true percentage
    page->tim_uiTimer();
    EXPECT_EQ(barOf("prs_moto_1"), 46);
    EXPECT_EQ(textOf("nbe_moto_1"), QStringLiteral("455"));
    EXPECT_EQ(barOf("prs_moto_2"), 44);
    EXPECT_EQ(barOf("prs_moto_3"), 0);
    EXPECT_EQ(textOf("nbe_moto_8"), QStringLiteral("1200"));
    // The format holds finished text, not Qt's %p placeholder, which would be filled in from the
    // limited bar value.
    EXPECT_EQ(named<QProgressBar>("prs_moto_8")->format(), QStringLiteral("120%"));
    EXPECT_EQ(barOf("prs_moto_8"), 100);
}

TEST_F(StatePage, RollOfMinus3_26ShowsOnTileIndicatorAndModel) {
    snap.ANGLE_X = -3.26f;
    snap.ANGLE_Y = 7.25f;
    snap.ANGLE_Z = -179.96f;
    snap.ALT_USE = 12.34f;
    page->tim_uiTimer();
    EXPECT_EQ(textOf("RzLabel_fast_rol"), QStringLiteral("-3.3"));
    EXPECT_EQ(textOf("RzLabel_fast_pit"), QStringLiteral("7.2"));  // 7.25 is exact: ties to even
    EXPECT_EQ(textOf("RzLabel_fast_yaw"), QStringLiteral("-180.0"));
    EXPECT_EQ(textOf("RzLabel_fast_alt"), QStringLiteral("12.3"));
    auto* adi = named<AttitudeIndicator>("AbVCInd");
    EXPECT_FLOAT_EQ(adi->roll(), -3.26f);
    EXPECT_FLOAT_EQ(adi->pitch(), 7.25f);
    EXPECT_FLOAT_EQ(adi->course(), -179.96f);
    const auto& steps = page->dxScene1->graph().node(page->scene().Dummy_roate).rotation;
    // The steps are indexed below, so a wrong count has to end the test here. Their order matters
    // because rotations do not commute: yaw, then negated pitch, then negated roll.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].axis, zyr::scene::Axis::Z);
    EXPECT_FLOAT_EQ(steps[0].degrees, -179.96f);
    EXPECT_EQ(steps[1].axis, zyr::scene::Axis::X);
    EXPECT_FLOAT_EQ(steps[1].degrees, -7.25f);
    EXPECT_EQ(steps[2].axis, zyr::scene::Axis::Y);
    EXPECT_FLOAT_EQ(steps[2].degrees, 3.26f);  // -3.26 in the sense that banks right for positive
}

TEST_F(StatePage, NumberFieldsUseTheirPatterns) {
    snap.ACC_X = -4096, snap.GYRO_Y = 17, snap.MAG_Z = -400;
    // 1.005f is stored slightly below 1.005, so two decimals give 1.00, not 1.01.
    snap.ALT_BAR = 1.005f, snap.ALT_CSB = -0.5f;
    // 0.125 is exact in binary, so it is a true tie and goes to the even digit, 0.12.
    snap.PLANE_SPEED_X = 0.125f, snap.PLANE_SPEED_Y = -2, snap.PLANE_SPEED_Z = 3.999f;
    // 12.345f is stored slightly above 12.345, so this is no tie and gives 12.35.
    snap.PLANE_VOTAGE = 12.345f, snap.PLANE_CURRENT = 1.1f;
    // Filled by position, with the 22.5 for nbe_gps_lat ahead of the -113.25 for nbe_gps_lng. Both
    // are exact in binary, so their fourteen decimals show no conversion noise.
    snap.Gps_Data = {3, 12, 22.5, -113.25, 181.25f};
    page->tim_uiTimer();
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"nbe_acc_x", "-4096"},
                 {"nbe_gyr_y", "17"},
                 {"nbe_mag_z", "-400"},
                 {"nbe_alt_prs", "1.00"},
                 {"nbe_alt_csb", "-0.50"},
                 {"nbe_speed_x", "0.12"},
                 {"nbe_speed_y", "-2.00"},
                 {"nbe_speed_z", "4.00"},
                 {"nbe_votage", "12.35"},
                 {"nbe_current", "1.10"},
                 {"nbe_gps_svnum", "12"},
                 {"nbe_gps_rta", "181.25"},
                 {"nbe_gps_lat", "22.50000000000000"},
                 {"nbe_gps_lng", "-113.25000000000000"}};
    for (const auto& c : cases) EXPECT_EQ(textOf(c.name), QString::fromUtf8(c.text)) << c.name;
}

// The indicator paints every pixel it covers (its parent is not repainted under it): drawn
// over magenta, none is left, at any size and after the size or the palette changed; the
// fixed parts sit where they belong.
TEST(AttitudeIndicatorPaint, CoversItsWholeRectangleWithTheCaseOverTheHorizon) {
    AttitudeIndicator adi;
    QPalette pal = adi.palette();
    pal.setColor(QPalette::Window, QColor(52, 55, 61));
    adi.setPalette(pal);
    adi.setRoll(20);
    adi.setPitch(5);
    const auto paint = [&](QSize size) {
        adi.resize(size);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        adi.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    for (const QSize size : {QSize(200, 200), QSize(300, 200), QSize(140, 260), QSize(8, 8)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        const QImage image = paint(size);
        int magenta = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) magenta += image.pixelColor(x, y) == QColor(Qt::magenta);
        EXPECT_EQ(magenta, 0);
        if (size.width() < 10) continue;
        const int side = std::min(size.width(), size.height());
        const QPoint c(size.width() / 2, size.height() / 2);
        EXPECT_EQ(image.pixelColor(0, 0), QColor(52, 55, 61)) << "the panel's colour in the corner";
        EXPECT_EQ(image.pixelColor(c.x(), c.y() - side / 2 + side / 100), QColor(34, 36, 40)) << "the bezel";
        EXPECT_EQ(image.pixelColor(c), QColor(255, 200, 0)) << "the aircraft symbol's centre";
        // Sky above the horizon, ground below it (the horizon lies a little below the centre
        // at 5 degrees of pitch; the face's radius is under half its side).
        const QColor sky = image.pixelColor(c.x(), c.y() - side / 4),
                     ground = image.pixelColor(c.x(), c.y() + side / 4);
        EXPECT_GT(sky.blue(), 200) << "sky " << sky.name().toStdString();
        EXPECT_GT(ground.red(), ground.blue() + 30) << "ground " << ground.name().toStdString();
    }
    // A new palette redraws the case.
    pal.setColor(QPalette::Window, QColor(10, 20, 30));
    adi.setPalette(pal);
    EXPECT_EQ(paint(QSize(200, 200)).pixelColor(0, 0), QColor(10, 20, 30));
}

// A refresh with nothing new since the last one (no link) touches no widget; a new value, and
// the page shown again, refresh everything.
TEST_F(StatePage, ARefreshWithNothingNewLeavesThePageAsItIs) {
    snap.Gps_Data.Svn = 12;
    page->tim_uiTimer();
    auto* svn = named<QLineEdit>("nbe_gps_svnum");
    ASSERT_EQ(svn->text(), QStringLiteral("12"));
    svn->setText(QStringLiteral("stale"));
    page->tim_uiTimer();
    EXPECT_EQ(svn->text(), QStringLiteral("stale")) << "refreshed with nothing new";
    snap.ANGLE_X = 1.5f;  // any value of the snapshot
    page->tim_uiTimer();
    EXPECT_EQ(svn->text(), QStringLiteral("12"));
    svn->setText(QStringLiteral("stale"));
    page->hide();
    page->show();
    page->tim_uiTimer();
    EXPECT_EQ(svn->text(), QStringLiteral("12")) << "after the page was shown again";
}

TEST_F(StatePage, GpsCellAndSkyColour) {
    snap.Gps_Data.Sta = 3;
    snap.Gps_Data.Svn = 12;
    page->tim_uiTimer();
    // The page passes this text to the setGpsCell callback, and the rig stores it. A carriage
    // return alone separates the two parts.
    EXPECT_EQ(gpsCell, QStringLiteral("STA:3\rSVN:12"));
    auto* adi = named<AttitudeIndicator>("AbVCInd");
    EXPECT_EQ(adi->skyColor(), QColor(180, 128, 255));
    snap.FLY_ARMED = true;
    // The armed colour comes from the application palette, so it follows the platform theme.
    // Disarming afterwards shows that the colour is not latched.
    page->tim_uiTimer();
    EXPECT_EQ(adi->skyColor(), QApplication::palette().color(QPalette::Highlight));
    snap.FLY_ARMED = false;
    page->tim_uiTimer();
    EXPECT_EQ(adi->skyColor(), QColor(180, 128, 255));
}

TEST_F(StatePage, IndicatorIsSquaredAndCentredInItsPanel) {
    page->resize(1280, 760);
    // Qt holds back resize events for a hidden widget, so the page has to be visible before the
    // panel is resized below.
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    auto* dpy = named("RzPanel_dpy");
    auto* adi = named("AbVCInd");
    // The side is the smaller of width - 10 and height, and the square is centred. For 300 x 200
    // that is min(290, 200) = 200, leaving x = 50 and y = 0; for 150 x 400 it is min(140, 400) =
    // 140, leaving x = 5 and y = 130.
    const struct {
        QSize panel;
        QRect indicator;
    } cases[] = {{{300, 200}, {50, 0, 200, 200}}, {{150, 400}, {5, 130, 140, 140}}};
    for (const auto& c : cases) {
        dpy->resize(c.panel);
        EXPECT_EQ(adi->geometry(), c.indicator) << c.panel.width() << "x" << c.panel.height();
    }
    // Laid out by the page: the panel gets the side panel's height, the scale too.
    dpy->parentWidget()->layout()->activate();
    EXPECT_EQ(named("iSlidingScale_alt_prs")->height(), named("RzSizePanel1")->height());
    EXPECT_EQ(adi->width(), adi->height());
    EXPECT_LE(adi->width(), dpy->width() - 10);
}

TEST_F(StatePage, RightDragOrbitsOneDegreePerPixelAndWheelZooms) {
    page->resize(1280, 760);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    // The 3D view, or the message in its place where OpenGL is missing: both take the mouse.
    QWidget* view = page->dxScene1->glWidget();
    if (!view) view = page->dxScene1->findChild<QLabel*>();
    ASSERT_NE(view, nullptr);
    auto& g = page->dxScene1->graph();
    // A copy is enough, because the rig reads its angles and position from the graph passed to it.
    // In this test the name hides the fixture's own rig.
    const auto rig = page->scene().rig;
    const float yaw0 = rig.yaw(g), tilt0 = rig.tilt(g);
    EXPECT_FLOAT_EQ(yaw0, -2.0f);
    const auto eye0 = rig.eye(g);

    auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &e);
    };
    // A left drag does not orbit but still records where it started.
    send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {150, 120}, Qt::NoButton, Qt::LeftButton);
    EXPECT_FLOAT_EQ(rig.yaw(g), yaw0);
    EXPECT_EQ(page->down(), QPoint(100, 100));

    send(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
    // Nine moves of 10 pixels make 90 pixels, so 90 degrees. Each move has to count from the
    // previous point; counting from the press would add 10 + 20 + ... + 90 = 450.
    for (int x = 110; x <= 190; x += 10) send(QEvent::MouseMove, {x, 100}, Qt::NoButton, Qt::RightButton);
    EXPECT_FLOAT_EQ(rig.yaw(g), yaw0 + 90);
    EXPECT_FLOAT_EQ(rig.tilt(g), tilt0);
    // The camera itself must have moved: its position equals the starting one turned by 90 degrees
    // about the vertical, at the same height.
    const auto eye = rig.eye(g), turned = zyr::scene::Mat4::rotation(zyr::scene::Axis::Z, 90).point(eye0);
    EXPECT_NEAR(eye.x, turned.x, 1e-3);
    EXPECT_NEAR(eye.y, turned.y, 1e-3);
    EXPECT_NEAR(eye.z, eye0.z, 1e-3);
    // Moving up from 100 to 85 lowers the tilt by 15 degrees. x stays at 190, so this move adds no
    // yaw.
    send(QEvent::MouseMove, {190, 85}, Qt::NoButton, Qt::RightButton);
    EXPECT_FLOAT_EQ(rig.tilt(g), tilt0 - 15);
    EXPECT_EQ(page->down(), QPoint(190, 85));

    const float y0 = g.node(rig.camera).position.y;
    QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
    EXPECT_NEAR(g.node(rig.camera).position.y - y0, 0.4f, 1e-5);

    // Showing the page again turns the view back to -2 degrees; the tilt and zoom stay.
    page->hide();
    page->show();
    EXPECT_FLOAT_EQ(rig.yaw(g), -2.0f);
    EXPECT_FLOAT_EQ(rig.tilt(g), tilt0 - 15);
    EXPECT_NEAR(g.node(rig.camera).position.y - y0, 0.4f, 1e-5);
}

TEST_F(StatePage, RefreshRunsOnlyOnItsTimerSoAStoppedDockedPageStandsStill) {
    QTabWidget tabs;
    auto* other = new QWidget;
    tabs.addTab(other, QStringLiteral("other"));
    // addTab makes the tab widget the page's parent while the fixture's unique_ptr still points to
    // it. The page has to leave the tabs before they are destroyed, or it would be deleted twice.
    tabs.addTab(page.get(), QStringLiteral("飞控状态"));
    tabs.resize(1280, 760);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));

    // Docked and hidden: the shell stops the timer. New telemetry changes nothing.
    tabs.setCurrentIndex(0);
    page->tim_ui->stop();
    page->setRealtime(false);
    // Counted after the stop, because the timer may have fired while the window was being exposed.
    const int writes = gpsCellWrites;
    snap.FLY_MODEL = 2;
    snap.ANGLE_X = 11.0f;
    snap.Gps_Data.Svn = 9;
    // Six periods of the 50 ms timer, enough for a refresh to show if something still ran it.
    zyr::test::pump(300);
    EXPECT_EQ(textOf("RzLabel_flymodel"), QStringLiteral("未知"));
    EXPECT_EQ(textOf("RzLabel_fast_rol"), QStringLiteral("0.0"));
    EXPECT_EQ(gpsCellWrites, writes);
    EXPECT_FALSE(page->dxScene1->realtime());

    // Floated into its own window, the timer keeps running and the page follows the snapshot.
    page->tim_ui->start();
    page->setRealtime(true);
    page->setParent(nullptr, Qt::Window);
    page->show();
    ASSERT_TRUE(page->isFloating());
    EXPECT_TRUE(zyr::test::waitUntil([&] { return textOf("RzLabel_flymodel") == QStringLiteral("定高"); }, 2000));
    // The condition is polled between events, so the refresh that changed the mode text has
    // finished and the other fields can be compared directly.
    EXPECT_EQ(textOf("RzLabel_fast_rol"), QStringLiteral("11.0"));
    EXPECT_GT(gpsCellWrites, writes);
    EXPECT_EQ(gpsCell, QStringLiteral("STA:0\rSVN:9"));
    snap.FLY_MODEL = 3;
    EXPECT_TRUE(zyr::test::waitUntil([&] { return textOf("RzLabel_flymodel") == QStringLiteral("定点"); }, 2000));
    page->hide();
}

TEST_F(StatePage, ModelChoiceShowsExactlyOneModel) {
    const auto& g = page->dxScene1->graph();
    const auto& s = page->scene();
    EXPECT_TRUE(g.node(s.Dummy_plane_ld).visible);
    EXPECT_FALSE(g.node(s.Dummy_plane_jl).visible);
    page->setModel(1);
    EXPECT_FALSE(g.node(s.Dummy_plane_ld).visible);
    EXPECT_TRUE(g.node(s.Dummy_plane_jl).visible);
    page->setModel(0);
    EXPECT_TRUE(g.node(s.Dummy_plane_ld).visible);
    EXPECT_FALSE(g.node(s.Dummy_plane_jl).visible);
}

// Comparing the whole list of sent frames checks order, count and content together. Four double
// clicks must leave three frames, and the ordinary presses that QTest sends within a double click
// must add none.
TEST_F(StatePage, CalibrationCaptionsSendTheirCalibrationCommands) {
    auto* acc = named<BlinkLabel>("RzLabel19");
    auto* gyr = named<BlinkLabel>("RzLabel22");
    auto* mag = named<BlinkLabel>("RzLabel27");
    EXPECT_EQ(acc->toolTip(), QStringLiteral("双击校准加速度计"));
    EXPECT_EQ(gyr->toolTip(), QStringLiteral("双击校准陀螺仪"));
    EXPECT_EQ(mag->toolTip(), QStringLiteral("双击校准磁罗盘"));
    EXPECT_TRUE(acc->font().underline());

    // Each caption sends its own command 0x01 once, with no setup page anywhere.
    QTest::mouseDClick(acc, Qt::LeftButton);
    QTest::mouseDClick(gyr, Qt::LeftButton);
    QTest::mouseDClick(mag, Qt::LeftButton);
    QTest::mouseDClick(acc, Qt::RightButton);  // only the left button calibrates
    const std::vector<std::vector<uint8_t>> expected{
        zyr::buildCommandFrame(zyr::host::CONMAND, zyr::cmd::CAL_ACC),
        zyr::buildCommandFrame(zyr::host::CONMAND, zyr::cmd::CAL_GYRO),
        zyr::buildCommandFrame(zyr::host::CONMAND, zyr::cmd::CAL_MAG),
    };
    EXPECT_EQ(rig.sentFrames(), expected);
    // Spelled out in bytes so the frame builder is not checked against itself alone. The last byte
    // is the low byte of the sum of the others: AA + AF + 01 + 01 + 01 = 15C in hex.
    EXPECT_EQ(expected[0], (std::vector<uint8_t>{0xAA, 0xAF, 0x01, 0x01, 0x01, 0x5C}));
}

TEST_F(StatePage, CalibrationCaptionsBlinkWhileThePointerIsOver) {
    auto* acc = named<BlinkLabel>("RzLabel19");
    EXPECT_FALSE(acc->blinking());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(acc, &enter);
    EXPECT_TRUE(acc->blinking());
    const QString first = acc->styleSheet();
    // The toggle needs the event loop, which runs here for one interval plus 150 ms of slack.
    zyr::test::pump(BlinkLabel::blinkInterval + 150);
    EXPECT_NE(acc->styleSheet(), first);  // it toggled
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(acc, &leave);
    EXPECT_FALSE(acc->blinking());
    // The pointer can leave in either half of the blink, so the style has to be cleared.
    EXPECT_TRUE(acc->styleSheet().isEmpty());
}
