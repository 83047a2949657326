#pragma once

#include "core/dialogue.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Modification d'un Cru" (mode "1") renames a growth, in the growth table
// and in the purchases that carry it. "Modification d'une Appellation"
// (mode "2") renames one appellation of a wine type.
class CDModifVAT : public CDialogue {
    Q_OBJECT
public:
    CDModifVAT(QWidget* parent, const QString& mode);
    ~CDModifVAT() override;

    QString m_Mode;
    QString m_Requete;
    QListWidget* m_ListeVAT = nullptr;         // 1225: the growths or the wine types
    QListWidget* m_ListeAppellation = nullptr; // 1230: the type's appellations (mode "2")
    QLabel* m_Consigne = nullptr;              // 1231
    QLineEdit* m_Ancien = nullptr;             // 1226: the value replaced, shown only
    QLineEdit* m_Nouveau = nullptr;            // 1227: the new value
    QPushButton* m_BOk = nullptr;
    QPushButton* m_BAnnuler = nullptr;

    // Writes the change; false when nothing was written (the user was told).
    bool OnModifbase();

public slots:
    void OnLbnSelchangeListvat();
    void OnLbnSelchangeListappellation();
    void OnBnClickedOk();

protected:
    bool OnInitDialog() override;

private:
    bool modeCru() const { return m_Mode == QLatin1String("1"); }
    bool renommeCru(const QString& ancien, const QString& nouveau);
    bool renommeAppellation(const QString& type, const QString& ancien, const QString& nouveau);
};
