#pragma once

// The rack grid shared by the rack view (CDRayonnage) and the rack update
// dialog (CDMajRange): the rack numbers and their stored sizes, the
// placement rows of RAYONNAGE, the widget that holds one rack's cell states,
// draws them, hit-tests the mouse, describes each cell in its tool tip and
// offers to fill a row or a column, and the base of the two dialogs.

#include "core/db/dberreur.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLayout;
class QPushButton;

// Racks and their sizes ("Casier" + rack number in section "Config").
namespace Casier {

inline constexpr int NbCasiers = 99;    // racks 1 to 99
inline constexpr int CoteMin = 2;       // a rack has 2 to 25 columns and rows
inline constexpr int CoteMax = 25;
inline constexpr int TailleGrille = 26; // header column/row + 25 cells
inline constexpr const char* TailleDefaut = "14-14";

// "Casier7" for rack 7.
QString NomReglage(int casier);
// The stored size text of a rack, "14-14" when none is stored.
QString LitTaille(int casier);
// Writes "<columns>-<rows>" as the two list texts give them ("12-08").
void EcritTaille(int casier, const QString& colonnes, const QString& rangees);

// The parts of a size text: the first two characters are the columns, the
// last two the rows ("10-05" gives "10" and "05").
struct Taille {
    QString colonnes;
    QString rangees;
};
Taille DecoupeTaille(const QString& texte);

// Fills a size list with "02" to "25" and a rack list with "1" to "99".
void RempliListeCotes(QComboBox* liste);
void RempliListeCasiers(QComboBox* liste);
// Selects in the list the first item that begins with the text (without
// regard to case). A text that begins no item (a hand-edited setting) selects
// the default "14", so the rack keeps a usable size.
void SelectionneCote(QComboBox* liste, const QString& texte);
// The number of the selected item of a list, 0 when none is selected.
int NombreSelectionne(const QComboBox* liste);

// The letter of a row: 1 = "A".
QString LettreRangee(int rangee);

} // namespace Casier

// Placement rows (table RAYONNAGE). These write with bound values and throw
// DbError; the callers run them inside one Transaction per save.
namespace Placement {

// Adds one bottle of the purchase at the cell. The cell must be free: when
// any row stands on it already (whatever purchase it belongs to, also one
// deleted since), nothing is written and DbError CaseOccupee is thrown.
void Ajoute(int casier, int colonne, int rangee, int relation);
// Deletes one row of the cell: the purchase's own row when it has one there,
// otherwise the first row stored. False when the cell has no row.
bool Supprime(int casier, int colonne, int rangee, int relationPreferee);

// Refused as a unique index on the cell would refuse it.
inline constexpr int CaseOccupee = DbError::ValeurEnDouble;

} // namespace Placement

// Cell states of the grid.
enum EtatCase : int {
    CaseVide = 0,
    CaseRouge = 1,       // a bottle of a red wine
    CaseBlanc = 2,       // a bottle of a white wine
    CaseRose = 3,        // a bottle of a rosé or of the colour "other"
    CaseMarquee = 4,     // a bottle to add, to take out, or of the wine sought
    CaseInconnue = 5,    // a bottle whose purchase or wine type is gone
    CaseASupprimer = 6,  // update dialog: a stored bottle to remove
    CaseSelection = 7,   // update dialog: a bottle of the selected purchase
};

// The frame control inside which a rack is drawn, with the rack's cells.
//
// Grid cell (col, row), col from 0 to the columns drawn - 1 and row from 0 to
// the rows drawn - 1, occupies left col x W, top row x H with W = width /
// columns drawn and H = height / rows drawn (whole numbers). Column 0 holds
// the row letters, row 0 the column numbers; the rack's cells are columns 1
// to its column count and rows 1 to its row count.
class CGrilleCasier : public QWidget {
    Q_OBJECT
public:
    explicit CGrilleCasier(QWidget* parent = nullptr);

    // --- the cells -------------------------------------------------------
    void Efface();
    int Etat(int colonne, int rangee) const;
    // Only cells 1 to 25 take a state; headers and anything outside the grid
    // are ignored. Each change redraws.
    void FixeEtat(int colonne, int rangee, int etat);
    // The purchase the cell stands for: the bottle stored there (the last row
    // loaded for it), or the purchase a dialog put there.
    int Relation(int colonne, int rangee) const;
    void FixeRelation(int colonne, int rangee, int relation);
    // Does what a click on the cell does (the press action of the cell a
    // screen reader reaches); nothing outside the rack's cells.
    void Presse(int colonne, int rangee);
    // Whether a row of the followed purchase (Charge) stands on the cell.
    bool ContientAchatSuivi(int colonne, int rangee) const;

    // The rack's size: the counts drawn are these plus the header.
    void FixeNbColonnes(int n);
    void FixeNbRangees(int n);
    int NbColonnes() const { return m_colonnesDessinees - 1; }
    int NbRangees() const { return m_rangeesDessinees - 1; }

    // --- loading ---------------------------------------------------------
    // Loads the bottles of the rack into the grid. A bottle of the followed
    // purchase is noted (ContientAchatSuivi); with marqueSuivi it is drawn as
    // the mark, and AchatTrouve() then tells whether there was one. The label
    // names the caller in the error box of a failed open; false then: the
    // cells are unchanged, and the grid stands for the rack asked for.
    bool Charge(int casier, int achatSuivi = 0, bool marqueSuivi = false);
    int Casier() const { return m_casier; }
    bool AchatTrouve() const { return m_trouve; }

    // The tool-tip description of the bottle stored in a cell of the rack
    // loaded: "Nom vin - Type - Appellation - Millesime"; "" when the cell
    // has none; "Inconnu" when the query fails (its error box shows once).
    QString RechercheVin(int colonne, int rangee);

    // --- geometry --------------------------------------------------------
    QSize TailleCase() const;
    QRect RectCase(int colonne, int rangee) const;
    // The rack cell under a point of the widget, if any (headers, the frame's
    // margin and anything beyond the last column or row are none).
    std::optional<QPoint> CaseSous(const QPoint& point) const;
    // The tool-tip text at a point: the cell's coordinates ("3 5") where the
    // pixel is white, the description of its bottle elsewhere.
    std::optional<QString> TexteInfoBulle(const QPoint& point);

    // --- fill menu -------------------------------------------------------
    // The point of the last right-button release over the grid; a release
    // elsewhere in the dialog forgets it.
    void OubliePointDroit() { m_pointDroit = QPoint(-1, -1); }
    QPoint PointDroit() const { return m_pointDroit; }
    // The empty cells of the row (ligne) or column under the remembered
    // point, in walking order; none when that point is not on an empty cell.
    QList<QPoint> CasesARemplir(bool ligne) const;
    // Shows the fill menu at a screen point; its commands emit remplir().
    void MontreMenu(const QPoint& global);

    // Draws the grid as the widget shows it.
    void Dessine(QPainter& p) const;

    static QColor CouleurEtat(int etat);

signals:
    void caseCliquee(int colonne, int rangee);
    void remplir(bool ligne);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    static bool dansGrille(int colonne, int rangee);

    std::array<std::array<int, Casier::TailleGrille>, Casier::TailleGrille> m_etat{};
    std::array<std::array<int, Casier::TailleGrille>, Casier::TailleGrille> m_relation{};
    std::array<std::array<bool, Casier::TailleGrille>, Casier::TailleGrille> m_suivi{};
    int m_colonnesDessinees = Casier::TailleGrille;
    int m_rangeesDessinees = Casier::TailleGrille;
    int m_casier = 0;
    bool m_trouve = false;
    bool m_erreurInfoBulle = false;
    QPoint m_pointDroit{-1, -1};
};

// Closes the current record set when it goes out of scope.
struct FermeRequeteEnSortie {
    FermeRequeteEnSortie() = default;
    ~FermeRequeteEnSortie();
    FermeRequeteEnSortie(const FermeRequeteEnSortie&) = delete;
    FermeRequeteEnSortie& operator=(const FermeRequeteEnSortie&) = delete;
};

// What both rack dialogs share: the grid, its size lists and rack list, the
// size read from the settings, and the fill menu wherever the dialog is
// right-clicked.
class CDialogueGrille : public QDialog {
    Q_OBJECT
protected:
    // The dialog's two buttons: "Enregistrer" (the default) and the one
    // that closes without saving, with its text.
    CDialogueGrille(QWidget* parent, const QString& texteFermer);

    // Reads the stored size of the rack, selects it in the size lists and
    // applies the row count, then the column count.
    void AfficheTailleStockee(int casier);
    // The rack list's selected rack (0 when none).
    int CasierSelectionne() const { return Casier::NombreSelectionne(m_CbCasier); }
    // Selects the rack in the rack list without telling the dialog.
    void SelectionneCasier(int casier);
    // Writes the size shown as the stored size of the rack.
    void EnregistreTaille(int casier);

    virtual void OnSelchangeCbcasier() = 0;
    virtual void OnRemplir(bool ligne) = 0;
    void OnSelchangeCbcolonne();
    void OnSelchangeCbrangee();

    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    // A label for a list, set as its buddy.
    QLabel* Libelle(const QString& texte, QWidget* liste);
    // The three lists in a row, each after its label, the rack list first or
    // last.
    QLayout* LigneDesListes(bool casierDAbord);
    // A legend entry: the picture of an icon, then its text.
    QLayout* EntreeLegende(int icone, const QString& texte, QLabel** image = nullptr, QLabel** libelle = nullptr);
    // Reports a save that wrote nothing.
    void SignaleEchec(const QString& quoi, const DbError& e);

    QPushButton* m_BEnregistrer;
    QPushButton* m_BFermer;
    QComboBox* m_CbColonne;
    QComboBox* m_CbRangee;
    QComboBox* m_CbCasier;
    CGrilleCasier* m_Cadre;
};
