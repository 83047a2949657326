// How long the print preview of the wine list takes to show its first page
// on the generated cellar (10,000 purchases, or TONNELIX_BENCH_ACHATS): from
// the OK of the print order dialog to the preview's first page drawn, in
// the whole program; and how long the whole list takes to print to a PDF
// file, from that OK to the file written.
#include "cavegeneree.h"
#include "cellar/dchoiximp.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/app/apercuimpression.h"
#include "core/app/mainframe.h"
#include "core/app/tonnelixview.h"
#include "core/services/horloge.h"

#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace Banc;

namespace {

constexpr int FoisApercu = 5;
constexpr int FoisImpression = 3;

// Answers the order dialog with an order, the clock started at its OK, and
// stops the clock once the preview has drawn what it shows first.
class Chrono : public QObject {
public:
    explicit Chrono(int ordre) : m_ordre(ordre) { qApp->installEventFilter(this); }
    ~Chrono() override { qApp->removeEventFilter(this); }

    double ms = -1, cpu = -1;
    int pages = -1;
    // Since the OK of the order dialog.
    double Ecoule() const { return m_chrono.nsecsElapsed() / 1e6; }
    double ProcesseurEcoule() const { return ProcesseurMs() - m_debutCpu; }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (e->type() != QEvent::Show)
            return false;
        if (auto* choix = qobject_cast<CDChoixImp*>(objet)) {
            QTimer::singleShot(0, choix, [this, choix] {
                QTest::mouseClick(choix->Radio(m_ordre), Qt::LeftButton);
                m_debutCpu = ProcesseurMs();
                m_chrono.start();
                QTest::mouseClick(choix->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
            });
        } else if (auto* apercu = qobject_cast<CApercuImpression*>(objet)) {
            // The clock stops when the preview has drawn its first page,
            // which it does only once that page is in view.
            connect(apercu, &CApercuImpression::pageDessinee, apercu, [this, apercu] {
                if (ms >= 0)
                    return;
                ms = m_chrono.nsecsElapsed() / 1e6;
                cpu = ProcesseurMs() - m_debutCpu;
                pages = apercu->NbPages();
                QTimer::singleShot(0, apercu, &QDialog::reject);
            });
        }
        return false;
    }

private:
    int m_ordre;
    QElapsedTimer m_chrono;
    double m_debutCpu = 0;
};

} // namespace

class BenchApercu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        m_horloge.Fixe(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        QLocale::setDefault(QLocale(QLocale::French));
        QVERIFY(m_appli.Demarre());
        GenereCave();
        QCOMPARE(Fixture::Compte(QStringLiteral("CAVE")), NbAchats());
        qInfo("%d purchases", NbAchats());
        QPrinter* p = m_appli.Frame()->Imprimante();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(m_dossier.filePath(QStringLiteral("liste.pdf")));
        p->setPageSize(QPageSize(QPageSize::A4));
    }

    void cleanupTestCase() { m_buts.Dit(); }

    void premierePage_data()
    {
        QTest::addColumn<int>("ordre");
        QTest::newRow("by name") << 1;
        QTest::newRow("by vintage") << 6;
    }
    void premierePage()
    {
        QFETCH(int, ordre);
        QList<double> ms, cpu;
        int pages = -1;
        for (int i = 0; i < Fois(FoisApercu); ++i) {
            Chrono c(ordre);
            m_appli.Vue()->ApercuImpression(m_appli.Frame()->Imprimante());
            QVERIFY(c.ms >= 0);
            ms << c.ms;
            cpu << c.cpu;
            pages = c.pages;
        }
        QVERIFY(pages > 0);
        qInfo("print preview, %s, %d pages: OK to first page drawn %.1f ms (median %.1f), processor %.1f ms "
              "(median %.1f)",
              QTest::currentDataTag(), pages, Meilleur(ms), Mediane(ms), Meilleur(cpu), Mediane(cpu));
        m_buts.AuPlusMs(QStringLiteral("print preview, %1, first page").arg(QString::fromUtf8(QTest::currentDataTag())),
                        Meilleur(ms), Meilleur(cpu));
    }

    // The whole list printed to the PDF file, every page.
    void impressionPdf()
    {
        CTonnelixView::FixeDialogueImpression([](QPrinter*, int) { return true; });
        const QString pdf = m_dossier.filePath(QStringLiteral("liste.pdf"));
        QList<double> ms, cpu;
        for (int i = 0; i < Fois(FoisImpression); ++i) {
            QFile::remove(pdf);
            Chrono c(1);
            m_appli.Vue()->Imprime(m_appli.Frame()->Imprimante());
            ms << c.Ecoule();
            cpu << c.ProcesseurEcoule();
            QVERIFY(QFileInfo(pdf).size() > 0);
        }
        CTonnelixView::FixeDialogueImpression({});
        qInfo("print to PDF, by name, %d pages, %.1f MB: OK to file written %.1f ms (median %.1f), processor %.1f ms "
              "(median %.1f)",
              m_appli.Vue()->NbPagesImpression(), QFileInfo(pdf).size() / 1e6, Meilleur(ms), Mediane(ms), Meilleur(cpu),
              Mediane(cpu));
    }

private:
    QTemporaryDir m_dossier;
    Fixture::Appli m_appli;
    Fixture::HorlogeFixee m_horloge;
    Buts m_buts;
};

TONNELIX_TEST(BenchApercu)
#include "bench_apercu.moc"
