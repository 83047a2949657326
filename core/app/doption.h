#pragma once

#include "core/dialogue.h"

#include <QColor>

class CColorStaticST;
class QRadioButton;

// The general options: the background colour of the cellar tree, one of
// four, kept in the setting "Couleur" of section "Config".
class CDOption : public CDialogue {
    Q_OBJECT
public:
    enum { NbCouleurs = 4 };
    explicit CDOption(QWidget* parent = nullptr);

    // The colour of a value 0..3 (an invalid colour for any other).
    static QColor Couleur(int valeur);
    // The radio button of a value, in the order of the values.
    QRadioButton* Radio(int valeur) const;
    CColorStaticST* Nuancier(int valeur) const;

public slots:
    void accept() override; // "Enregistrer"

protected:
    bool OnInitDialog() override;

private:
    // By value: yellow, blue, white, green.
    QRadioButton* m_Radios[NbCouleurs] = {};
    CColorStaticST* m_Nuanciers[NbCouleurs] = {};
    CColorStaticST* m_Titre = nullptr;
};
