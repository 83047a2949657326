#pragma once

#include "cellar/colonnesachat.h"
#include "core/branche.h"
#include "core/pageonglet.h"

#include <QIcon>
#include <QString>
#include <QVector>
#include <optional>

class CColorStaticST;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Page 1 of the sheet, "Etat du vin sélectionné": the purchases of the branch
// selected in the cellar tree, and the details of the purchase last clicked
// in the list, with the buttons that act on that purchase (rack view,
// modification, image, dishes, stock movements).
//
// The details live in the text members below, as a dialog's data exchange
// keeps them: UpdateData(true) reads the controls into them, UpdateData(false)
// shows them. The shown purchase is the one last clicked (m_IndexVin, its key;
// m_Millesime empty = none shown); it stays when the list is emptied or
// refilled, until the next click on a row.
//
// Tests and the stock-movement handlers reach the controls through the public
// members: m_ListeVin (the list), m_pNbSortie, m_pNbEntree, m_pPrixEntree,
// m_pStock ... (the edit of each text member m_X is m_pX), m_EtatGarde and
// m_Temperature (coloured labels). Every control's objectName is the name of
// its text member ("m_NomVin", "m_NbSortie", "m_EtatGarde" ...) or, for the
// buttons and labels, its control number ("1070", "1072", "1075", "1129",
// "1234", "1260", "1033" ...), so findChild() finds them as well.
class Cpage1 : public CPageOnglet {
    Q_OBJECT
public:
    explicit Cpage1(QWidget* parent = nullptr);
    ~Cpage1() override;

    // Columns of the list: those of every purchase list, then the country
    // code; the last four are hidden.
    using enum ColonnesAchat::Colonne;
    enum { ColNic = NbColonnesAchat, NbColonnes };

    // Adds to the list the purchases of a tree branch (the caller empties the
    // list first). Types and appellations match whatever the case of their
    // letters; a vintage that is not a whole number lists nothing.
    void OnMajListeVin(const Branche& branche);
    // Replaces a country code by the country's name (unchanged when PAYS has
    // no such code).
    virtual void RechercheLibPays(QString& nic);
    // Empties the list; the shown purchase stays shown. The columns size
    // anew to the rows listed next.
    void VideListe();
    // After a restore: the list is empty and no purchase is shown (its key
    // belonged to the file before).
    void BaseRemplacee() override;
    // After a change to the purchases, their wine types or their growths:
    // the branch listed is listed again, with no row selected, and the shown
    // purchase shows as it is now stored (none once it is gone).
    void SuitChangement(Changement c) override;
    // The shown purchase read again from the cellar; no purchase is shown
    // once it is gone.
    void RelitAchatMontre();
    // true: controls -> text members; false: text members -> controls.
    void UpdateData(bool versMembres = true);

    // Stores an image path into the shown purchase ("Images"); false, after
    // its box, when it cannot (and always when no purchase is shown).
    bool EnregistreImage(const QString& chemin);

    // Keeping texts of a purchase: K the keeping years (CAVE.Cote as text),
    // V its vintage, in the given year. garde gets the text shown as keeping
    // (empty for Schema::CoteSansGarde), the result is the keeping state.
    static QString EtatDeGarde(const QString& k, const QString& v, int anneeCourante, QString* garde);

    // Texts exchanged with the controls.
    QString m_NomVin;
    QString m_Cru;
    QString m_TypeVin;
    QString m_Appellation;
    QString m_Stock;
    QString m_Millesime;
    QString m_Garde;
    QString m_Contenance;
    QString m_Pays;
    QString m_IndexVin;
    QString m_NbSortie;
    QString m_NbEntree;
    QString m_PrixEntree;

    // Dishes of the shown purchase's wine type (TYPEVIN.RelPlats).
    QString m_RelPlats;
    // List position of the row last clicked; -1 before any click.
    int m_ItemSelectionne = -1;
    // SQL text of the page's last query.
    QString m_Requete;
    // The branch the list shows (of mode Aucune once the list is emptied).
    Branche m_Branche;

    // The controls.
    QTreeWidget* m_ListeVin = nullptr;
    QVector<QIcon> m_ImageList;
    QLineEdit* m_pNomVin = nullptr;
    QLineEdit* m_pCru = nullptr;
    QLineEdit* m_pTypeVin = nullptr;
    QLineEdit* m_pAppellation = nullptr;
    QLineEdit* m_pStock = nullptr;
    QLineEdit* m_pMillesime = nullptr;
    QLineEdit* m_pGarde = nullptr;
    QLabel* m_pContenance = nullptr;
    QLabel* m_pPays = nullptr;
    QLineEdit* m_pIndexVin = nullptr;
    QLineEdit* m_pNbSortie = nullptr;
    QLineEdit* m_pNbEntree = nullptr;
    QLineEdit* m_pPrixEntree = nullptr;
    CColorStaticST* m_EtatGarde = nullptr;
    CColorStaticST* m_Temperature = nullptr;

public slots:
    void OnClickList1();
    void OnDblclkList1();
    // Stock movements: exit, entry of more bottles, deletion of the purchase.
    void OnBsortie();
    void OnBsortie2();
    void OnBsuppression();
    void OnBnClickedBmodif();
    void OnBnClickedBimageass();
    void OnBnClickedBplats();

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void creeControles();
    // The key of the shown purchase (0 when none).
    int CleAchatMontre() const;
    // The list rows of a purchase, found by its key.
    QList<QTreeWidgetItem*> LignesAchat(int cle) const;
    // After a deletion: no purchase is shown any more.
    void OublieAchatMontre();
    // The rows of the purchases (each joined to its wine type) that meet the
    // conditions, in key order, not yet in the list; none when the query
    // cannot be opened (its box, with the label, has been shown).
    std::optional<QList<QTreeWidgetItem*>> LitAchats(const QString& label, const QStringList& conditions,
                                                     const QVariantList& valeurs);
    // The details of the purchase of a row, into the text members.
    void MontreAchat(const QTreeWidgetItem& ligne);
    // The columns' widths, within the list's width.
    void ajusteColonnes();
    // What each column needs for the rows listed since the list was emptied.
    QVector<int> m_LargeursVoulues;
};

// Page 1 from the making of its window until the page is destroyed; null
// outside that time.
extern Cpage1* g_pPage1;
