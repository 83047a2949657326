#pragma once

#include "core/dialogue.h"

#include <QString>

class QLineEdit;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

// "Valeur des monnaies": the rates of seven currencies outside the euro
// zone (edited in place; the US dollar's is the calculator's), the number
// of decimals of the calculator's results, and, read-only, the euro
// parities and stored VAT rates of fifteen countries. "Ok" stores the rates
// and the decimals (a save that fails is told, and the dialog stays open);
// Escape closes without writing anything.
class CDConfig : public CDialogue {
    Q_OBJECT
public:
    explicit CDConfig(QWidget* parent = nullptr);

    // A rate row: its label, the "Config" value holding it, its default
    // and its flag.
    struct Taux {
        const char* pays;
        QLatin1String reglage;
        const char* defaut;
        int icone;
    };
    static constexpr int NbTaux = 7;
    static const Taux TableTaux[NbTaux];
    static constexpr int LongueurTaux = 29; // characters of a rate text
    // The box of a rate refused.
    static QString TexteTauxRefuse();

    QTreeWidget* m_Parites = nullptr;  // 1108: "Parités", "Pays"
    QTreeWidget* m_ListeTVA = nullptr; // 1147: "Pays", "Valeurs", "Taux TVA"
    QSlider* m_Curseur = nullptr;      // 1035
    QLineEdit* m_Decimales = nullptr;  // 1040

    QString TauxDe(int ligne) const { return m_Taux[ligne]; }

public slots:
    void OnLvnEndlabeleditParites(QTreeWidgetItem* ligne, int colonne);
    void OnHScroll(int position);
    void OnOK();

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void edite(QTreeWidgetItem* ligne);

    QString m_Taux[NbTaux];
    bool m_Edition = false;
    bool m_Remplit = false;
};
