#pragma once

// The rack grid shared by the rack view (CDRayonnage) and the rack update
// dialog (CDMajRange): the widget that holds one rack's cell states, draws
// them, hit-tests the mouse, describes each cell in its tool tip and offers
// to fill a row or a column.

#include "cellar/racks/casier.h"

#include <QBrush>
#include <QImage>
#include <QPixmap>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

// Cell states of the grid.
enum EtatCase : int {
    CaseVide = 0,
    CaseRouge = 1,      // a bottle of a red wine
    CaseBlanc = 2,      // a bottle of a white wine
    CaseRose = 3,       // a bottle of a rosé or of the colour "other"
    CaseMarquee = 4,    // a bottle to add, to take out, or of the wine sought
    CaseInconnue = 5,   // a bottle whose purchase or wine type is gone
    CaseASupprimer = 6, // update dialog: a stored bottle to remove
    CaseSelection = 7,  // update dialog: a bottle of the selected purchase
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
    // pixel is the white of the cell (outside any disc), the description of
    // its bottle elsewhere (read once while the pointer stays on the cell).
    std::optional<QString> TexteInfoBulle(const QPoint& point);

    // --- keyboard --------------------------------------------------------
    // The cell cursor: the cell that the arrow keys move, that Space presses
    // (as a click does) and whose row or column the menu key offers to fill;
    // a click puts it on the cell clicked. It stays on the rack's cells, and
    // is drawn, a frame inside the cell, while the grid has the focus.
    QPoint Curseur() const { return m_curseur; }
    void FixeCurseur(int colonne, int rangee);
    static QColor CouleurCurseur();

    // --- fill menu -------------------------------------------------------
    // The point of the last right-button release over the grid, or the
    // cursor's cell when the menu key asked for the menu; a release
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

    // The colour of a state's disc and the brush it is filled with, and the
    // disc of the dialogs' legend, drawn with that brush: the legend shows
    // the grid's own colours.
    static QColor CouleurEtat(int etat);
    static QBrush PinceauEtat(int etat);
    static QPixmap DisqueLegende(int etat);

signals:
    void caseCliquee(int colonne, int rangee);
    void remplir(bool ligne);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    static bool dansGrille(int colonne, int rangee);
    // The painter set up as the grid draws, and one cell drawn; for the
    // tool tip's probe (sonde) a white disc is drawn black.
    void prepare(QPainter& p) const;
    void dessineCase(QPainter& p, int colonne, int rangee, bool sonde = false) const;
    void dessineCurseur(QPainter& p) const;
    // Whether the grid shows white at a point of a rack cell.
    bool pixelBlanc(const QPoint& point, const QPoint& cellule);

    std::array<std::array<int, Casier::TailleGrille>, Casier::TailleGrille> m_etat{};
    std::array<std::array<int, Casier::TailleGrille>, Casier::TailleGrille> m_relation{};
    std::array<std::array<bool, Casier::TailleGrille>, Casier::TailleGrille> m_suivi{};
    int m_colonnesDessinees = Casier::TailleGrille;
    int m_rangeesDessinees = Casier::TailleGrille;
    int m_casier = 0;
    bool m_trouve = false;
    bool m_erreurInfoBulle = false;
    QPoint m_pointDroit{-1, -1};
    QPoint m_curseur{1, 1};
    // The description of the cell last described in the tool tip, with the
    // purchase it was asked for; Efface and Charge forget it.
    struct InfoBulle {
        QPoint cellule;
        int relation = 0;
        QString texte;
        bool valide = false;
    } m_bulle;
    // The cell under the pointer as the grid draws it.
    struct ImageCase {
        QPoint cellule;
        int etat = CaseVide;
        QImage pixels;
    } m_image;
};
