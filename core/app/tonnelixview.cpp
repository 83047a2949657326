#include "core/app/tonnelixview.h"
#include "core/services/reglages.h"

#include "calculator/numerelledlg.h"
#include "cellar/cpage1.h"
#include "cellar/cpage2.h"
#include "cellar/cpage3.h"
#include "cellar/cpage4.h"
#include "cellar/cpage5.h"
#include "cellar/racks/textecoupe.h"
#include "core/app/arbrecave.h"
#include "core/app/doption.h"
#include "core/db/accesbase.h"
#include "core/db/majbase.h"
#include "core/icones.h"
#include "core/services/boites.h"
#include "core/services/profil.h"
#include "core/services/trace.h"
#include "core/tableannees.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// Icons of the six tabs, in tab order.
constexpr int IconesOnglets[CTonnelixView::NbPages] = {192, 157, 158, 112, 239, 173};

} // namespace

CTonnelixView::CTonnelixView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CTonnelixView"));

    m_Arbre = new QTreeWidget(this);
    m_Arbre->setObjectName(QStringLiteral("m_Arbre"));
    m_Arbre->setHeaderHidden(true);
    // A screen reader still reads the hidden header's one column.
    m_Arbre->setHeaderLabel(QStringLiteral("Contenu de la cave"));
    m_Arbre->setRootIsDecorated(true);
    m_Arbre->setAccessibleName(QStringLiteral("Contenu de la cave"));
    m_Arbre->setMinimumWidth(200);
    m_Arbre->setMaximumWidth(260);
    // A name the tree's width cuts shows whole in its tip.
    m_Arbre->setItemDelegate(new CDelegueTexteCoupe(m_Arbre));

    m_GroupeAffichage = new QGroupBox(QStringLiteral("Affichage par"), this);
    m_RadioType = new QRadioButton(QStringLiteral("Type"), m_GroupeAffichage);
    m_RadioType->setObjectName(QStringLiteral("m_RadioType"));
    m_RadioAnnee = new QRadioButton(QStringLiteral(" Année"), m_GroupeAffichage);
    m_RadioAnnee->setObjectName(QStringLiteral("m_RadioAnnee"));
    // Plain radio buttons: the view sets their checks itself.
    m_RadioType->setAutoExclusive(false);
    m_RadioAnnee->setAutoExclusive(false);
    auto* radios = new QHBoxLayout(m_GroupeAffichage);
    radios->addWidget(m_RadioType);
    radios->addWidget(m_RadioAnnee);
    m_GroupeAffichage->setMaximumWidth(260);

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(m_Arbre, 1);
    gauche->addWidget(m_GroupeAffichage);

    m_pSheet = new QTabWidget(this);
    m_pSheet->setObjectName(QStringLiteral("m_pSheet"));

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(gauche);
    layout->addWidget(m_pSheet, 1);

    connect(m_RadioType, &QRadioButton::clicked, this, &CTonnelixView::OnBnClickedRadiotype);
    connect(m_RadioAnnee, &QRadioButton::clicked, this, &CTonnelixView::OnBnClickedRadioannee);
    connect(m_Arbre, &QTreeWidget::currentItemChanged, this, &CTonnelixView::OnTvnSelchangedArbre);
    connect(m_pSheet, &QTabWidget::currentChanged, this, [this](int i) {
        if (CPageOnglet* p = m_pPages.value(i)) {
            p->Initialise();
            p->OnSetActive();
        }
        // A page asked for while the sheet was changing pages comes now,
        // once the sheet shows the page of its current tab.
        const int demandee = std::exchange(m_PageDemandee, -1);
        if (demandee >= 0 && demandee != m_pSheet->currentIndex())
            ActivePage(demandee);
    });
}

CTonnelixView::~CTonnelixView()
{
    // The sheet and its pages go first, then the database access object.
    if (g_CView == this)
        g_CView = nullptr;
    if (g_pPage3 == m_pPages.value(2))
        g_pPage3 = nullptr;
    delete m_pSheet;
    m_pSheet = nullptr;
    m_pPages.clear();
    delete g_pAccesBase;
    g_pAccesBase = nullptr;
    LibereTableAnnees();
}

bool CTonnelixView::FeuilleEnChangement() const
{
    // From the tab bar's change to the end of the page change, the sheet
    // still shows the page being left.
    return m_pSheet->currentWidget() != m_pSheet->widget(m_pSheet->currentIndex());
}

void CTonnelixView::ActivePage(int index)
{
    // While the sheet changes pages (the page being left is hidden and the
    // focus moves out of it, to the tree for one), changing the page again
    // would move the tab bar but leave the page being shown on top of the
    // other: the page asked for waits for the end of the change.
    if (FeuilleEnChangement()) {
        m_PageDemandee = index;
        return;
    }
    // A change of page makes and activates the page through the sheet's
    // signal; the page already shown is activated again here.
    const bool change = m_pSheet->currentIndex() != index && !m_pSheet->signalsBlocked();
    m_pSheet->setCurrentIndex(index);
    if (CPageOnglet* p = m_pPages.value(index); p && !change) {
        p->Initialise();
        p->OnSetActive();
    }
}

void CTonnelixView::OnInitialUpdate()
{
    if (m_initialise)
        return;
    m_initialise = true;

    EcritTrace("%s%s : Enter", "{ ", "OnInitialUpdate");
    ++g_ProfondeurTrace;

    // Tab images, then the six pages in tab order.
    for (int id : IconesOnglets)
        m_ImagesOnglets << Icone(id);
    auto* page1 = new Cpage1;
    auto* page2 = new CPage2;
    auto* page3 = new CPage3;
    auto* page4 = new CPage4;
    auto* page5 = new CPage5;
    auto* page6 = new CNumerelleDlg;
    m_pPages = {page1, page2, page3, page4, page5, page6};
    g_pPage3 = page3;
    const QString textes[NbPages] = {QStringLiteral("Etat du vin sélectionné"),
                                     QStringLiteral("Ajout de bouteilles"),
                                     QStringLiteral("Années"),
                                     QStringLiteral("Stat sur la Cave"),
                                     QStringLiteral("Bibliothéque"),
                                     QStringLiteral("Numerelle Euro")};
    const char* noms[NbPages] = {"Cpage1", "CPage2", "CPage3", "CPage4", "CPage5", "CNumerelleDlg"};
    {
        const QSignalBlocker bloque(m_pSheet);
        for (int i = 0; i < NbPages; ++i) {
            m_pPages[i]->setObjectName(QString::fromLatin1(noms[i]));
            m_pSheet->addTab(m_pPages[i], m_ImagesOnglets.value(i), textes[i]);
        }
    }
    ActivePage(0);

    // The database: its path from the settings, the access object, the path
    // written back whatever way it was found.
    ParaDB = Profil::LitTexte(Profil::Config, Reglages::Base);
    g_pAccesBase = new CAccesBase;
    // Not saved, the cellar is open all the same; only the next start may
    // have to look for it again.
    if (!Profil::EcritTexte(Profil::Config, Reglages::Base, ParaDB))
        Profil::SignaleEchec(Boites::FenetreActive(),
                             QStringLiteral("Le chemin de la base n'est pas retenu pour le prochain démarrage."));
    EcritTrace("J'ai ecrit la base dans regedit %s", qUtf8Printable(ParaDB));

    ChaineMiseAJourBase();

    // The tree's images; without all thirty the tree stays empty.
    m_ImagesArbre = ArbreCave::Images();
    if (m_ImagesArbre.size() >= NbImagesArbre) {
        MajCouleurArbre();
        g_CView = this;
        EcritTrace("OnInitialUpdate : g_CView = %08llX",
                   static_cast<unsigned long long>(reinterpret_cast<quintptr>(this)));
        OnRempliArbreType();
        OnRempliTableAnnees();
        m_RadioType->setChecked(true);
        // A page makes its controls the first time it is shown. Page 2 is
        // shown once here, then page 1 again, so that both exist from the
        // start: dialogs opened from the menus refill page 2's lists
        // (g_pPage2) and the tree's selection fills page 1's (g_pPage1),
        // and each skips its call while the page does not exist.
        ActivePage(1);
        ActivePage(0);
        --g_ProfondeurTrace;
        EcritTrace("%s%s : Return %s%s", "} ", "OnInitialUpdate", "OK", g_ProfondeurTrace == 0 ? "\n" : " ");
    }
}

void CTonnelixView::MajCouleurArbre()
{
    // Any value outside the four colours leaves the colour as it is.
    const QColor couleur = CDOption::Couleur(Profil::LitEntier(Profil::Config, Reglages::Couleur, 0));
    if (!couleur.isValid())
        return;
    QPalette p = m_Arbre->palette();
    p.setColor(QPalette::Base, couleur);
    m_Arbre->setPalette(p);
}

void CTonnelixView::BaseRemplacee()
{
    if (g_pAccesBase && g_pAccesBase->EstOuverte()) {
        if (ArbreParAnnee())
            OnRempliArbreAnnee();
        else
            OnRempliArbreType();
        OnRempliTableAnnees();
    } else {
        m_Arbre->clear();
        LibereTableAnnees();
    }
    for (CPageOnglet* p : std::as_const(m_pPages))
        if (p->EstInitialisee())
            p->BaseRemplacee();
}

void CTonnelixView::SuitChangement(Changement c)
{
    for (CPageOnglet* p : std::as_const(m_pPages))
        if (p->EstInitialisee())
            p->SuitChangement(c);
}

bool CTonnelixView::ArbreParAnnee() const { return m_RadioAnnee->isChecked(); }

void CTonnelixView::OnBnClickedRadiotype()
{
    m_RadioType->setChecked(true);
    m_RadioAnnee->setChecked(false);
    OnRempliArbreType();
}

void CTonnelixView::OnBnClickedRadioannee()
{
    m_RadioType->setChecked(false);
    m_RadioAnnee->setChecked(true);
    OnRempliArbreAnnee();
}

void CTonnelixView::OnRempliArbreType() { ArbreCave::Remplit(m_Arbre, m_ImagesArbre, ArbreCave::Vue::ParType); }

void CTonnelixView::OnRempliArbreAnnee() { ArbreCave::Remplit(m_Arbre, m_ImagesArbre, ArbreCave::Vue::ParAnnee); }

void CTonnelixView::OnRempliTableAnnees() { RempliTableAnnees(); }

void CTonnelixView::OnTvnSelchangedArbre()
{
    ActivePage(0);
    // Without page 1 (its start failed) there is nothing to list into.
    if (!g_pPage1)
        return;
    g_pPage1->VideListe();
    const Branche b = ArbreCave::BrancheDe(m_Arbre->currentItem(),
                                           ArbreParAnnee() ? ArbreCave::Vue::ParAnnee : ArbreCave::Vue::ParType);
    if (b.Liste())
        g_pPage1->OnMajListeVin(b);
}
