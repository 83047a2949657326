// The splash window: shown at start unless the command line says otherwise,
// gone after its delay or at the first key or mouse press, which it swallows.
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/app/splashwnd.h"
#include "core/pageonglet.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// The program started with no splash; the test shows it over the frame.
struct Programme {
    // Fixture that starts the program; the frame, its view and page 1, where the test widgets are
    // placed, all come from it.
    Fixture::Appli appli;
    QLineEdit* champ = nullptr;
    QPushButton* bouton = nullptr;
    // Counts clicks on the button, so the tests can prove that a press swallowed by the splash
    // never reached it.
    int clics = 0;
    // Collects each dialog call reported through the frame's recorder; the F1 case expects it
    // empty while the splash is up and holding one call afterwards.
    QList<AppelDialogue> appels;
    // Order matters: start the program, hook the recorder, place the line edit and button on page
    // 1, activate the frame, and only then focus the line edit so that keys land in it.
    Programme()
    {
        if (!appli.Demarre())
            qFatal("the program did not start");
        CMainFrame* f = appli.Frame();
        f->FixeEnregistreur([this](const AppelDialogue& a) { appels << a; });
        champ = new QLineEdit(f->Vue()->Page(1));
        bouton = new QPushButton("Essai", f->Vue()->Page(1));
        // Moved 40 pixels down so it does not overlap the line edit at the origin; a click on its
        // centre then hits the button.
        bouton->move(0, 40);
        QObject::connect(bouton, &QPushButton::clicked, [this] { ++clics; });
        champ->show();
        bouton->show();
        f->activateWindow();
        // Stops the run here rather than letting later presses go to a window that is not the
        // frame.
        if (!QTest::qWaitForWindowActive(f))
            qFatal("the frame is not active");
        champ->setFocus();
    }
};

} // namespace

class TestSplash : public QObject {
    Q_OBJECT
private slots:
    // Clears saved settings before each test so that no splash choice carries over from an earlier
    // one.
    void init() { Fixture::EffaceReglages(); }
    void cleanup()
    {
        // Hides any splash still up and disables the splash, then runs pending events so deferred
        // deletions finish before the next test.
        CSplashWnd::HideSplashScreen();
        CSplashWnd::EnableSplashScreen(false);
        QApplication::processEvents();
    }

    void selonLaLigneDeCommande_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("montre");
        // A plain start shows the splash; an -Embedding or /Automation argument must keep it
        // hidden.
        QTest::newRow("simple") << QStringList{"Tonnelix"} << true;
        QTest::newRow("-Embedding") << QStringList{"Tonnelix", "-Embedding"} << false;
        QTest::newRow("/Automation") << QStringList{"Tonnelix", "/Automation"} << false;
    }
    void selonLaLigneDeCommande()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, montre);
        // Builds its own application instead of using Programme, because the arguments given to
        // InitInstance decide whether the splash appears.
        Fixture::Appli appli;
        // Started before InitInstance, so the elapsed time covers the splash's whole life and can
        // be held against DelaiMs.
        QElapsedTimer t;
        t.start();
        appli.app = std::make_unique<CTonnelixApp>();
        QVERIFY(appli.app->InitInstance(args));
        QCOMPARE(CSplashWnd::Courant() != nullptr, montre);
        if (!montre)
            return;
        // A QPointer turns null once the widget is deleted, which the last check uses to prove
        // destruction and not just hiding.
        QPointer<CSplashWnd> s = CSplashWnd::Courant();
        QVERIFY(s->isVisible());
        QCOMPARE(s->size(), QSize(520, 317));
        QCOMPARE(s->parentWidget(), appli.Frame());
        QCOMPARE(s->geometry().center(), appli.Frame()->screen()->availableGeometry().center());
        Fixture::Capture(s, "splash");
        // It goes by itself once the event loop has run its delay.
        QTRY_VERIFY_WITH_TIMEOUT(CSplashWnd::Courant() == nullptr, 3000);
        // Lower bound: it must not leave before DelaiMs has passed.
        QVERIFY(t.elapsed() >= CSplashWnd::DelaiMs);
        QTRY_VERIFY(s.isNull()); // and the window is destroyed
    }

    void premierAppuiAvale_data()
    {
        QTest::addColumn<QString>("appui");
        QTest::newRow("touche") << "touche";
        QTest::newRow("raccourci F1") << "F1";
        QTest::newRow("clic") << "clic";
        QTest::newRow("clic droit") << "clic droit";
    }
    void premierAppuiAvale()
    {
        QFETCH(QString, appui);
        Programme p;
        CSplashWnd::EnableSplashScreen(true);
        CSplashWnd::ShowSplashScreen(p.appli.Frame());
        QVERIFY(CSplashWnd::Courant());
        // Kept as a lambda so the very same press can be repeated once the splash is gone.
        const auto appuie = [&] {
            if (appui == "touche")
                QTest::keyClick(p.champ, Qt::Key_A);
            else if (appui == "F1")
                QTest::keyClick(p.champ, Qt::Key_F1);
            else
                QTest::mouseClick(p.bouton, appui == "clic" ? Qt::LeftButton : Qt::RightButton);
        };
        appuie();
        // The splash is gone and the press did nothing else.
        QVERIFY(CSplashWnd::Courant() == nullptr);
        QCOMPARE(p.champ->text(), QString());
        QCOMPARE(p.clics, 0);
        QVERIFY(p.appels.isEmpty());
        // The next press does its work, in the main window.
        QTRY_COMPARE(QApplication::activeWindow(), p.appli.Frame());
        appuie();
        // The right click has no effect to check; the second press only has to run without
        // failing.
        if (appui == "touche")
            QCOMPARE(p.champ->text(), QString("a"));
        else if (appui == "F1")
            QCOMPARE(p.appels.size(), 1);
        else if (appui == "clic")
            QCOMPARE(p.clics, 1);
    }

    // With the splash disabled, Show creates nothing and the first key goes straight into the line
    // edit.
    void desactive()
    {
        Programme p;
        CSplashWnd::EnableSplashScreen(false);
        CSplashWnd::ShowSplashScreen(p.appli.Frame());
        QVERIFY(CSplashWnd::Courant() == nullptr);
        QTest::keyClick(p.champ, Qt::Key_A);
        QCOMPARE(p.champ->text(), QString("a"));
    }

    void uneSeuleFenetre()
    {
        Programme p;
        CSplashWnd::EnableSplashScreen(true);
        CSplashWnd::ShowSplashScreen(p.appli.Frame());
        CSplashWnd* premier = CSplashWnd::Courant();
        // A second Show while a splash is up keeps the same window and adds no second child to the
        // frame.
        CSplashWnd::ShowSplashScreen(p.appli.Frame());
        QCOMPARE(CSplashWnd::Courant(), premier);
        QCOMPARE(p.appli.Frame()->findChildren<CSplashWnd*>().size(), 1);
    }

    void image()
    {
        const QImage im = CSplashWnd::Image().toImage();
        // Size is read in device-independent pixels, so the check holds whatever the screen's
        // pixel ratio.
        QCOMPARE(CSplashWnd::Image().deviceIndependentSize().toSize(), QSize(520, 317));
        // A dark cellar, with the red wine of the glass and the gold title on it.
        int rouges = 0, ors = 0;
        // Samples every second pixel on each axis, a quarter of the image, so the limit of 300
        // counts only sampled pixels.
        for (int y = 0; y < im.height(); y += 2)
            for (int x = 0; x < im.width(); x += 2) {
                const QColor c = im.pixelColor(x, y);
                if (c.red() > 120 && c.green() < 40 && c.blue() < 60)
                    ++rouges;
                if (c.red() > 200 && c.green() > 160 && c.blue() < 140)
                    ++ors;
            }
        // On failure the message shows the count that fell short.
        QVERIFY2(rouges > 300, qPrintable(QString::number(rouges)));
        QVERIFY2(ors > 300, qPrintable(QString::number(ors)));
    }
};

TONNELIX_TEST(TestSplash)
#include "tst_splash.moc"
