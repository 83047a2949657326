// The companion programs' boxes in French: their start loads Qt's French
// texts as Tonnelix does, so that the buttons of their real boxes read "Oui"
// and "Non", and only while the program runs.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/services/programme.h"
#include "upgrade/appmiseajour.h"
#include "upgrade/codesortie.h"
#include "upgrade/mivoreldlg.h"
#include "upgrade/quentreldlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

// The application object of either program, as its main builds it.
class Compagnon : public CAppliMiseAJour {
public:
    explicit Compagnon(const QString& nom) : m_nom(nom) {}

protected:
    QString Nom() const override { return m_nom; }
    std::unique_ptr<CDlgMiseAJour> CreeDialogue() override
    {
        if (m_nom == QLatin1String("Mivorel"))
            return std::make_unique<CMivorelDlg>();
        return std::make_unique<CQuentrelDlg>();
    }

private:
    QString m_nom;
};

QString oui() { return QCoreApplication::translate("QPlatformTheme", "&Yes"); }

} // namespace

class TestBoitesFrancaises : public QObject {
    Q_OBJECT
private slots:
    // A cellar that is not there: the two real boxes of a failed open, the
    // database's with its question; the user answers each with the mouse.
    void boutonsEnFrancais_data()
    {
        QTest::addColumn<QString>("programme");
        // clang-format off
        QTest::newRow("Mivorel")  << "Mivorel";
        QTest::newRow("Quentrel") << "Quentrel";
        // clang-format on
    }
    void boutonsEnFrancais()
    {
        QFETCH(QString, programme);
        QCOMPARE(oui(), QString("&Yes")); // nothing French before the program starts
        QTemporaryDir dossier;
        const QString base = dossier.path() + "/Tonnelix.mdb";

        // Each box as its user sees it: caption, then its buttons' texts.
        QStringList vues;
        QTimer utilisateur;
        utilisateur.setInterval(20);
        connect(&utilisateur, &QTimer::timeout, this, [&] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!boite || !boite->isVisible())
                return;
            QStringList boutons;
            for (QAbstractButton* b : boite->buttons())
                boutons << b->text().remove(QLatin1Char('&'));
            boutons.sort();
            vues << boite->windowTitle() + " : " + boutons.join(", ");
            Fixture::Capture(boite, QStringLiteral("boite-francaise-%1-%2").arg(programme).arg(vues.size()));
            QAbstractButton* reponse = boite->button(QMessageBox::No);
            QTest::mouseClick(reponse ? reponse : boite->buttons().constFirst(), Qt::LeftButton);
        });
        utilisateur.start();

        Fixture::Terminaison fin;
        Compagnon appli(programme);
        int code = -1;
        try {
            code = appli.InitInstance({programme, base});
        } catch (const FinProcessus& e) {
            code = e.code;
        }
        utilisateur.stop();
        QCOMPARE(code, CodeSortie::BaseInaccessible);
        QCOMPARE(vues,
                 (QStringList{"ERREUR ouverture base : OK", QCoreApplication::applicationName() + " : Non, Oui"}));
        // The texts go with the program's run.
        QCOMPARE(oui(), QString("&Yes"));
    }
};

TONNELIX_TEST(TestBoitesFrancaises)
#include "tst_boitesfrancaises.moc"
