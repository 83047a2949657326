#pragma once

#include "core/app/apercuimpression.h"
#include "core/vuecave.h"

#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QVector>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CPageOnglet;
class QPainter;
class QPrinter;
class QGroupBox;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The one view of the program: the cellar tree and its two radio buttons on
// the left, the tab sheet of the six pages on the right. Its first update
// opens the database, runs the schema upgrades, fills the tree and the
// vintage table, and publishes the view as g_CView.
class CTonnelixView : public QWidget, public CVueCave {
    Q_OBJECT
public:
    enum { NbPages = 6, NbImagesArbre = 30 };

    explicit CTonnelixView(QWidget* parent = nullptr);
    ~CTonnelixView() override;

    // The first update (once, when the frame is made).
    void OnInitialUpdate();

    // CVueCave
    void OnRempliArbreType() override;
    void OnRempliArbreAnnee() override;
    void OnRempliTableAnnees() override;
    void MajCouleurArbre() override;
    bool ArbreParAnnee() const override;
    void BaseRemplacee() override;
    void SuitChangement(Changement c) override;

    // Printing of the wine list (every purchase, three lines each, in the
    // order chosen in the print order dialog) on the printer, and its
    // preview, which draws a page only when it comes into view.
    void Imprime(QPrinter* imprimante);
    void ApercuImpression(QPrinter* imprimante);

    // The print cycle. OnPreparePrinting asks for the order and reads the
    // purchases (false: nothing is printed, nothing stays allocated);
    // OnBeginPrinting measures the fonts and the page of the device;
    // OnPrint draws one page (any page, in any order); OnEndPrinting frees.
    bool OnPreparePrinting();
    // The list read and sorted in an order (1..7), without the dialog.
    bool PrepareImpression(int ordre);
    // Lays the pages out for the device (fonts, lines per page, margins);
    // gives the page count. OnPrint then draws any page on that device or
    // on the preview's screen.
    int MiseEnPageImpression(QPaintDevice* d);
    // What the preview needs: the lay-out, the drawing of a page, the print.
    CApercuImpression::Source SourceApercu();
    void OnBeginPrinting(QPainter& dc);
    void OnPrint(QPainter& dc, int page);
    void OnEndPrinting();
    virtual void ImprimeEntete(QPainter& dc, int page);
    virtual void ImprimeCorps(QPainter& dc, int page);
    // The fields of body line n: each at its column (of 80), cut to its
    // place in the line (in columns).
    struct MorceauLigne {
        int colonne = 0;
        int place = 0;
        QString texte;
    };
    std::vector<MorceauLigne> MorceauxLigne(int n) const;

    // Body lines a page holds when it has room for `place` lines: whole
    // purchases (a multiple of three), never fewer than one purchase.
    static int LignesParPage(int place);
    // The title of an order (1..7).
    static QString TitreImpression(int ordre);
    // The fonts of the printed list: the body's has a fixed width.
    static QFont PoliceCorps();
    static QFont PoliceTitre();

    int OrdreImpression() const { return m_OrdreImpression; }
    int NbPagesImpression() const { return m_NbPages; }
    int LignesParPageImpression() const { return m_LignesParPage; }
    int NbLignesImpression() const { return m_NbLignesTotal; }

    // Tests: replaces the print dialog (the printer, the last page of its
    // range; true to print); an empty function brings back Qt's.
    using DialogueImpression = std::function<bool(QPrinter*, int dernierePage)>;
    static void FixeDialogueImpression(DialogueImpression f);

    QTreeWidget* Arbre() const { return m_Arbre; }
    QTabWidget* Feuille() const { return m_pSheet; }
    CPageOnglet* Page(int index) const { return m_pPages.value(index); }
    // Makes the sheet show page index (and the page its contents).
    void ActivePage(int index);
    // The tree's images in the order the tree fill uses.
    const QVector<QIcon>& ImagesArbre() const { return m_ImagesArbre; }

    QRadioButton* m_RadioType = nullptr;
    QRadioButton* m_RadioAnnee = nullptr;

public slots:
    void OnBnClickedRadiotype();
    void OnBnClickedRadioannee();
    void OnTvnSelchangedArbre();

private:
    QTreeWidget* m_Arbre = nullptr;
    QGroupBox* m_GroupeAffichage = nullptr;
    QTabWidget* m_pSheet = nullptr;
    QVector<CPageOnglet*> m_pPages;
    QVector<QIcon> m_ImagesOnglets;
    QVector<QIcon> m_ImagesArbre;
    bool m_initialise = false;
    // The page asked for while the sheet was changing pages (-1: none).
    int m_PageDemandee = -1;
    bool FeuilleEnChangement() const;

    // Print state.
    struct EnrImpression {
        QString nomVin;
        QString cru;
        QString proprietaire;
        QString stock;
        QString millesime;
        QString type;
    };
    // The print dialog, then the pages, with their progress over the
    // window the print comes from; true when every page was printed.
    bool imprimeListe(QPrinter* imprimante, QWidget* proprietaire);
    // Whether every letter of the text is at most a column wide in the
    // body's font (the answer for each letter kept until the next lay-out).
    bool lettresEtroites(const QString& texte);
    enum : std::uint8_t { Inconnue, Etroite, Large };
    std::vector<std::uint8_t> m_LettresEtroites;
    QFont policeSur(const QFont& f, const QPainter& dc) const;
    int m_OrdreImpression = 1;
    QFont m_PoliceCorps;
    QFont m_PoliceTitre;
    int m_HauteurLigne = 0; // a body line
    int m_HauteurTitre = 0; // the title's line
    int m_MargeGauche = 0;
    int m_LargeurRegle = 0;
    int m_NbPages = 0;
    int m_NbLignesTotal = 0;
    int m_LignesParPage = 0;
    int m_ResolutionMesure = 0; // of the device the pages are laid out for
    qreal m_Chasse = 0;         // a column of the body
    std::optional<QFontMetricsF> m_MesureCorps;
    std::optional<QFontMetricsF> m_MesureTitre;
    std::vector<EnrImpression> m_TamponImpression;
};
