// The coloured label (colours, blinking on one timer, notification) and the
// coloured edit field.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"

#include <QApplication>
#include <QSignalSpy>

namespace {

// Records the blink notifications posted to it.
class Fenetre : public QObject {
public:
    QList<QPair<int, int>> recues; // message, control id
    bool event(QEvent* e) override
    {
        if (e->type() == CNotificationClignotement::Genre()) {
            auto* n = static_cast<CNotificationClignotement*>(e);
            recues << qMakePair(n->message(), n->idControle());
            return true;
        }
        return QObject::event(e);
    }
};

QColor fondPeint(QWidget* w)
{
    const QImage image = w->grab().toImage();
    return image.pixelColor(1, 1);
}

const QColor Rouge(255, 0, 0);
const QColor Bleu(0, 92, 244);
const QColor Jaune(243, 244, 186);
const QColor Vert(0, 160, 0);

} // namespace

class TestColorStatic : public QObject {
    Q_OBJECT
private slots:
    void valeursDeDepart()
    {
        CColorStaticST l("Texte");
        const QPalette sys = QApplication::palette();
        QCOMPARE(l.LitCouleurTexte(), sys.color(QPalette::Active, QPalette::ButtonText));
        QCOMPARE(l.LitCouleurFond(), sys.color(QPalette::Active, QPalette::Button));
        QCOMPARE(l.CouleurTexteAffichee(), l.LitCouleurTexte());
        QCOMPARE(l.CouleurFondAffichee(), l.LitCouleurFond());
        QCOMPARE(l.PeriodeClignotement(), 0);
        QCOMPARE(CColorStaticST::NumeroVersion(), 10);
        QCOMPARE(CColorStaticST::TexteVersion(), QString("1.0"));
        // The blink colours start as the system's too: a blink without
        // colours of its own shows no change.
        l.ClignotementTexte(true, 1);
        l.Bascule();
        QCOMPARE(l.CouleurTexteAffichee(), l.LitCouleurTexte());
    }

    void couleursFixesPeintes()
    {
        CColorStaticST l("Texte");
        l.resize(80, 20);
        l.FixeCouleurFond(Jaune);
        l.FixeCouleurTexte(Rouge);
        QCOMPARE(l.LitCouleurFond(), Jaune);
        QCOMPARE(l.LitCouleurTexte(), Rouge);
        QCOMPARE(fondPeint(&l), Jaune);
        QCOMPARE(l.palette().color(QPalette::WindowText), Rouge);
        // The disabled look keeps the colours.
        QCOMPARE(l.palette().color(QPalette::Disabled, QPalette::WindowText), Rouge);

        // An invalid colour is the system's, as it is at that moment.
        QPalette p = QApplication::palette();
        const QPalette avant = p;
        p.setColor(QPalette::Button, Vert);
        QApplication::setPalette(p);
        l.FixeCouleurFond(CColorStaticST::Systeme());
        QApplication::setPalette(avant);
        QCOMPARE(l.LitCouleurFond(), Vert);
        QCOMPARE(fondPeint(&l), Vert);
        l.FixeCouleurTexte(CColorStaticST::Systeme());
        QCOMPARE(l.LitCouleurTexte(), avant.color(QPalette::Active, QPalette::ButtonText));
    }

    void periodes_data()
    {
        QTest::addColumn<int>("vitesse");
        QTest::addColumn<int>("periode");
        QTest::newRow("0") << 0 << 2000;
        QTest::newRow("1") << 1 << 1000;
        QTest::newRow("2") << 2 << 500;
        QTest::newRow("3 ms") << 3 << 3;
        QTest::newRow("750 ms") << 750 << 750;
    }
    void periodes()
    {
        QFETCH(int, vitesse);
        QFETCH(int, periode);
        CColorStaticST texte, fond;
        texte.ClignotementTexte(true, vitesse);
        fond.ClignotementFond(true, vitesse);
        QCOMPARE(texte.PeriodeClignotement(), periode);
        QCOMPARE(fond.PeriodeClignotement(), periode);
        texte.ClignotementTexte(false, vitesse);
        fond.ClignotementFond(false, vitesse);
        QCOMPARE(texte.PeriodeClignotement(), 0);
        QCOMPARE(fond.PeriodeClignotement(), 0);
    }

    void clignotementDesDeux()
    {
        CColorStaticST l("Lien");
        l.resize(80, 20);
        l.FixeCouleurFond(Jaune);
        l.FixeCouleurTexte(Rouge);
        l.FixeCouleursClignotementTexte(Rouge, Bleu);
        l.FixeCouleursClignotementFond(Jaune, Vert);
        // The background first at speed 2, then the text at speed 0: the
        // last start sets the one timer's period for both.
        l.ClignotementFond(true, 2);
        QCOMPARE(l.PeriodeClignotement(), 500);
        l.ClignotementTexte(true, 0);
        QCOMPARE(l.PeriodeClignotement(), 2000);

        const QList<QPair<QColor, QColor>> attendus{{Bleu, Vert}, {Rouge, Jaune}, {Bleu, Vert}};
        for (const auto& [texte, fond] : attendus) {
            l.Bascule();
            QCOMPARE(l.CouleurTexteAffichee(), texte);
            QCOMPARE(l.CouleurFondAffichee(), fond);
            QCOMPARE(fondPeint(&l), fond);
            QCOMPARE(l.palette().color(QPalette::WindowText), texte);
        }
        // New blink colours show at once, in the phase the blink is in.
        l.FixeCouleursClignotementTexte(Jaune, Vert);
        QCOMPARE(l.palette().color(QPalette::WindowText), Vert);
        // The fixed colours stay what they were.
        QCOMPARE(l.LitCouleurTexte(), Rouge);
        QCOMPARE(l.LitCouleurFond(), Jaune);
    }

    void arretDUnArreteLeTimerCommun()
    {
        CColorStaticST l;
        l.FixeCouleursClignotementFond(Jaune, Vert);
        l.FixeCouleursClignotementTexte(Rouge, Bleu);
        l.ClignotementFond(true, 1);
        l.ClignotementTexte(true, 1);
        l.Bascule();
        QCOMPARE(l.CouleurFondAffichee(), Vert);
        // Stopping the text stops the shared timer: the background keeps its
        // flag, back at its first phase, with no tick to come.
        l.ClignotementTexte(false, 1);
        QCOMPARE(l.PeriodeClignotement(), 0);
        QCOMPARE(l.CouleurTexteAffichee(), l.LitCouleurTexte());
        QCOMPARE(l.CouleurFondAffichee(), Vert);
        // The next start of either blink brings the timer back for both.
        l.ClignotementTexte(true, 2);
        QCOMPARE(l.PeriodeClignotement(), 500);
        l.Bascule();
        QCOMPARE(l.CouleurFondAffichee(), Jaune);
        QCOMPARE(l.CouleurTexteAffichee(), Bleu);
    }

    void sansClignotementRienNeBouge()
    {
        CColorStaticST l;
        l.FixeCouleurFond(Jaune);
        Fenetre f;
        l.ActiveNotification(&f, 1024);
        l.Bascule();
        QCoreApplication::sendPostedEvents(&f);
        QCOMPARE(l.CouleurFondAffichee(), Jaune);
        QVERIFY(f.recues.isEmpty());
    }

    void notification()
    {
        CColorStaticST l;
        l.FixeIdentifiant(1033);
        l.FixeCouleursClignotementFond(Jaune, Vert);
        l.ClignotementFond(true, 1);
        auto* f = new Fenetre;
        l.ActiveNotification(f, 2000);
        // Told when a phase turns to 1, not when it comes back to 0.
        l.Bascule();
        l.Bascule();
        l.Bascule();
        QCoreApplication::sendPostedEvents(f);
        QCOMPARE(f->recues, (QList<QPair<int, int>>{{2000, 1033}, {2000, 1033}}));

        // No window, or a window gone: nothing is posted.
        f->recues.clear();
        l.ActiveNotification(nullptr);
        l.Bascule();
        l.Bascule();
        QCoreApplication::sendPostedEvents(f);
        QVERIFY(f->recues.isEmpty());
        l.ActiveNotification(f, 2000);
        delete f;
        l.Bascule();
        l.Bascule();
        QCoreApplication::sendPostedEvents();
    }

    void clique()
    {
        CColorStaticST l("Site");
        l.resize(60, 20);
        QSignalSpy spy(&l, &CColorStaticST::clique);
        QTest::mouseClick(&l, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(spy.count(), 1);
    }

    void champColore()
    {
        CMonEdit e;
        e.resize(100, 24);
        e.setText("12,50");
        QCOMPARE(g_BrushMonEdit.color(), QColor(128, 255, 255));
        QCOMPARE(g_BrushMonEdit.style(), Qt::SolidPattern);
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(e.palette().color(g, QPalette::Text), QColor(255, 0, 0));
            QCOMPARE(e.palette().color(g, QPalette::Base), QColor(128, 255, 255));
        }
        // The field is painted light cyan inside its frame, text in red.
        const QImage image = e.grab().toImage();
        QCOMPARE(image.pixelColor(e.width() - 6, e.height() / 2), QColor(128, 255, 255));
        bool rouge = false;
        for (int x = 0; x < image.width() && !rouge; ++x)
            for (int y = 0; y < image.height() && !rouge; ++y) {
                const QColor c = image.pixelColor(x, y);
                rouge = c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        QVERIFY(rouge);
        e.setEnabled(false);
        QCOMPARE(e.grab().toImage().pixelColor(e.width() - 6, e.height() / 2), QColor(128, 255, 255));
    }
};

TONNELIX_TEST(TestColorStatic)
#include "tst_colorstatic.moc"
