/*
 * Progress dialog for a print. The constructor lays out the list name, the page label, the bar and
 * "Annuler", then fixes the window's size. Page is called before each page is printed: it
 * refreshes the label and the bar and runs pending events, at most once per TourMs unless the test
 * hook is set, and then runs the hook. reject only marks the print as cancelled, and Page reports
 * that mark.
 */
#include "core/app/suiviimpression.h"

#include "core/valeurlue.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// How often the windows live during a print: the page shown and a click on
// "Annuler" come within this, and the print loses nothing to it.
constexpr int TourMs = 25;

// This is a function-local static, so the hook set by FixeAvantPage is shared by every dialog.
CSuiviImpression::AvantPage& avantPage()
{
    static CSuiviImpression::AvantPage f;
    return f;
}
} // namespace

void CSuiviImpression::FixeAvantPage(AvantPage f) { avantPage() = std::move(f); }

CSuiviImpression::CSuiviImpression(QWidget* proprietaire, const QString& liste, int premiere, int derniere, int nbPages)
    : CDialogue(proprietaire, SiEchec::Ouvre,
                Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      m_Premiere(premiere),
      m_NbPages(nbPages)
{
    setObjectName(QStringLiteral("CSuiviImpression"));
    setWindowTitle(QStringLiteral("Impression"));
    setWindowModality(Qt::ApplicationModal);

    m_Liste = new QLabel(liste, this);
    m_Liste->setObjectName(QStringLiteral("m_Liste"));
    m_Page = new QLabel(this);
    m_Page->setObjectName(QStringLiteral("m_Page"));
    m_Page->setAccessibleName(QStringLiteral("Page imprimée"));
    m_Barre = new QProgressBar(this);
    m_Barre->setObjectName(QStringLiteral("m_Barre"));
    m_Barre->setAccessibleName(QStringLiteral("Pages imprimées"));
    // The bar counts the pages done from premiere. Its maximum is at least 1, so an empty or
    // reversed range still gives a valid range. For example, pages 3 to 7 give 0..5.
    m_Barre->setRange(0, std::max(1, derniere - premiere + 1));
    m_Barre->setValue(0);
    m_Annuler = new QPushButton(QStringLiteral("Annuler"), this);
    m_Annuler->setObjectName(QStringLiteral("m_Annuler"));
    m_Annuler->setDefault(true);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(m_Annuler);
    boutons->addStretch(1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_Liste, 0, Qt::AlignHCenter);
    l->addWidget(m_Page, 0, Qt::AlignHCenter);
    l->addWidget(m_Barre);
    l->addLayout(boutons);
    // Room for the largest page number: the window keeps one size.
    MontreValeur(m_Page, QStringLiteral("Page %1 sur %1").arg(nbPages));
    m_Barre->setMinimumWidth(std::max(320, m_Page->sizeHint().width()));
    l->setSizeConstraint(QLayout::SetFixedSize);
    MontreValeur(m_Page, QStringLiteral("Page %1 sur %2").arg(premiere).arg(nbPages));

    connect(m_Annuler, &QPushButton::clicked, this, &CSuiviImpression::reject);
}

CSuiviImpression::~CSuiviImpression() = default;

bool CSuiviImpression::Page(int n)
{
    if (m_Annule)
        return false;
    const bool chaquePage = bool(avantPage());
    // With no hook, a page within 25 ms of the last refresh is neither shown nor pumped, but it
    // still prints.
    if (!chaquePage && m_DepuisTour.isValid() && m_DepuisTour.elapsed() < TourMs)
        return true;
    m_PageMontree = n;
    MontreValeur(m_Page, QStringLiteral("Page %1 sur %2").arg(n).arg(m_NbPages));
    // For example, premiere 3 and n 5 give 2.
    m_Barre->setValue(n - m_Premiere);
    if (!isVisible())
        show();
    // Lets a click on "Annuler" reach reject, which sets m_Annule.
    QCoreApplication::processEvents();
    m_DepuisTour.start();
    // m_Annule is checked again because the events just run may have cancelled the print.
    if (chaquePage && !m_Annule)
        avantPage()(this);
    return !m_Annule;
}

// The dialog stays open; Page returns false from now on.
void CSuiviImpression::reject() { m_Annule = true; }
