// The entry fields of the reference-table dialogs hold no more than their
// column, and say so when a paste goes beyond; what is written is what the
// field shows.
#include "cellar/dajout.h"
#include "cellar/dajoutvin.h"
#include "cellar/ddomaines.h"
#include "cellar/dmodifvat.h"
#include "cellar/dplats.h"
#include "commun/testmain.h"
#include "outilstables.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

namespace {

// Builds the dialog and gives the field.
using Fabrique = std::function<std::pair<QDialog*, QLineEdit*>()>;

// Returns a factory that creates D with a null parent followed by the copied args, and picks out
// the line edit through the member pointer. Nothing is built until the test calls the factory,
// after its cellar fixture is open.
template <class D, class... A> Fabrique Champ(QLineEdit* D::*champ, A... args)
{
    return [=] {
        auto* d = new D(nullptr, args...);
        return std::pair<QDialog*, QLineEdit*>(d, d->*champ);
    };
}

} // namespace

// Registered so that QTest data columns can hold the factory.
Q_DECLARE_METATYPE(Fabrique)

class TestLimites : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    void collerTropLong_data()
    {
        QTest::addColumn<Fabrique>("fabrique");
        QTest::addColumn<int>("limite");
        QTest::newRow("cru") << Champ(&CDAjout::m_Saisie, CDAjout::Mode::Cru) << 255;
        QTest::newRow("appellation") << Champ(&CDAjout::m_Saisie, CDAjout::Mode::Appellation) << 100;
        QTest::newRow("nom du vin") << Champ(&CDAjoutVin::m_NomVin, CDAjoutVin::Mode::Creation) << 55;
        QTest::newRow("première appellation") << Champ(&CDAjoutVin::m_Appellation, CDAjoutVin::Mode::Creation) << 100;
        QTest::newRow("nouveau cru") << Champ(&CDModifVAT::m_Nouveau, CDModifVAT::Mode::Cru) << 255;
        QTest::newRow("nouvelle appellation") << Champ(&CDModifVAT::m_Nouveau, CDModifVAT::Mode::Appellation) << 100;
        QTest::newRow("domaine") << Champ(&CDDomaines::m_Domaine, CDDomaines::Mode::Ajout) << 255;
        QTest::newRow("plat") << Champ(&CDAjoutPlat::m_Plat) << 155;
        QTest::newRow("nouveau plat") << Champ(&CDModifPlat::m_Nouveau) << 155;
    }
    // Pastes the limit plus 45 'é' characters. The field must keep exactly the limit of them,
    // showing that the limit counts characters, and a tooltip must state the limit.
    void collerTropLong()
    {
        QFETCH(Fabrique, fabrique);
        QFETCH(int, limite);
        Fixture::CaveRef base;
        auto [dlg, champ] = fabrique();
        // The factory returns a raw pointer; unique_ptr deletes the dialog when the slot ends,
        // including when a check fails.
        std::unique_ptr<QDialog> garde(dlg);
        dlg->show();
        champ->setFocus();
        QApplication::clipboard()->setText(QString(limite + 45, QChar(u'é')));
        champ->paste();
        QCOMPARE(champ->text(), QString(limite, QChar(u'é')));
        // QTRY_VERIFY polls, because the tooltip may appear only after the paste returns.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("Ce champ prend au plus %1 caractères.").arg(limite));
        // Hidden so that the next data row does not start with the tooltip still up.
        QToolTip::hideText();
    }

    // What the field shows is written, whole.
    void ecritCeQuiEstMontre()
    {
        Fixture::CaveRef base;
        Fixture::Repondeur r;
        CDAjoutPlat dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        // 200 letters go into a field with a 155 limit; the newest PLATS row must hold exactly the
        // 155 the field shows.
        QApplication::clipboard()->setText(QString(200, QChar('a')));
        dlg.m_Plat->paste();
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Fixture::Valeur("SELECT Plat FROM PLATS ORDER BY IndexPlats DESC LIMIT 1").toString(),
                 QString(155, 'a'));
    }
};

TONNELIX_TEST(TestLimites)
#include "tst_limites.moc"
