#pragma once

#include "core/pageonglet.h"

#include <QPixmap>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The calculator page of the tab sheet, "Numerelle Euro": an expression
// field evaluated on every change with the formula module, its result
// converted at once from a source currency into a target currency and into
// US dollars, a keypad that inserts at the caret, a memory, a percent key
// and a key that applies the source country's VAT rate. It uses no
// database; its settings are in section "Config".
//
// Every number the page reads or writes uses a point and no grouping,
// whatever the locale. The value of the last evaluation is kept exactly,
// and the conversion works on it; the memory keys take the result as shown,
// to its decimals. A formula that does not compile or fails (a domain or
// range error, told in a box) leaves the last result and its amounts shown;
// a division by a zero literal shows "Division par 0 impossible" and leaves
// the amounts as they were; an empty formula clears the result and the
// amounts.
//
// Controls are public for the tests; each objectName is its member name, or
// its control number for the keys ("1013" is "0", "1" is "=").
class CNumerelleDlg : public CPageOnglet {
    Q_OBJECT
public:
    explicit CNumerelleDlg(QWidget* parent = nullptr);

    // The text shown in the amounts when the US dollar rate is no number
    // above 0.
    static QString TexteTauxInvalide();
    // The box of "&Stocke" when every slot holds a formula.
    static QString TexteFormulesPleines();

    QLineEdit* m_Formule = nullptr;          // 1071, the expression
    QLineEdit* m_Resultat = nullptr;         // 1003
    QLineEdit* m_Converti = nullptr;         // 201, the converted amount
    QLineEdit* m_ValeurDollar = nullptr;     // 1143, the US-dollar value
    QLabel* m_PariteSource = nullptr;        // 1029
    QLabel* m_PariteCible = nullptr;         // 1030
    QLineEdit* m_TauxTVA = nullptr;          // 1076, such as 19.60
    QComboBox* m_Source = nullptr;           // 1018
    QComboBox* m_Cible = nullptr;            // 1024
    QCheckBox* m_Arrondi = nullptr;          // 1046 "Appliquer l'arrondi"
    QPushButton* m_BoutonPourcent = nullptr; // 1022
    QPushButton* m_BoutonSqrt = nullptr;     // 1023
    QPushButton* m_BoutonMC = nullptr;       // 1047
    QPushButton* m_BoutonMR = nullptr;       // 1189
    QPushButton* m_BoutonMS = nullptr;       // 1191
    QPushButton* m_BoutonMPlus = nullptr;    // 1192
    QLabel* m_DrapeauSource = nullptr;       // 1026
    QLabel* m_DrapeauCible = nullptr;        // 1027
    QLabel* m_IndicateurMemoire = nullptr;   // 1028
    QLabel* m_DrapeauTVA = nullptr;          // 1036
    QLabel* m_DrapeauUS = nullptr;           // 1093

    double Memoire() const { return m_Memoire; }
    // The icon id the memory indicator shows (148 empty, 149 holding).
    int IconeMemoire() const { return m_IconeMemoire; }

    // Sets the parity text of a side (1: source, any other: target) and
    // gives the currency's flag.
    virtual QPixmap RechercheParite(const QString& nom, int cote);
    // Inserts a text at the caret of the expression, before a selection,
    // which stays selected; evaluates once.
    virtual void InsereTexte(const QString& texte);
    // The caret after the expression's last character, the focus on it.
    virtual void CurseurEnFin();

public slots:
    void OnEnChangeFormule();
    void OnOK();
    void OnBnClickedPourcent();
    void OnBnClickedTva();
    void OnBnClickedC();
    void OnBnClickedCe();
    void OnBnClickedMc();
    void OnBnClickedMr();
    void OnBnClickedMs();
    void OnBnClickedMplus();
    void OnBnClickedConfiguration();
    void OnBnClickedConvertir();
    void OnBnClickedArrondi();
    void OnCbnSelchangeSource();
    void OnCbnSelchangeCible();
    // Stored formulas.
    void OnBnClickedStocke();
    void OnBnClickedRamene();
    void OnBnClickedRamenePlus();
    // Rate downloads.
    void OnBnClickedDollar();
    void OnBnClickedTelechargeTva();

protected:
    bool OnInitDialog() override;

private:
    void creeControles();
    void ramene(bool ajoute);
    void telecharge(bool dollar);
    // Writes the expression without a change notice, then evaluates it once.
    void ecritFormule(const QString& texte);
    void videResultat();
    void videMontants();
    void montreDollar(bool visible);
    void majTauxTVA(const QString& source);
    void choisit(QComboBox* combo, const QString& nom);
    int precision() const;

    double m_Memoire = 0;
    int m_IconeMemoire = 148;
    double m_Valeur = 0;         // the exact value of the result shown
    bool m_ValeurValide = false; // false: the result holds no value
};
