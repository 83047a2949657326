// Mivorel: fills the countries of a cellar upgraded to version 6.00.
#include "upgrade/appmiseajour.h"
#include "upgrade/mivoreldlg.h"

class CMivorelApp : public CAppliMiseAJour {
protected:
    QString Nom() const override { return QStringLiteral("Mivorel"); }
    std::unique_ptr<CDlgMiseAJour> CreeDialogue() override { return std::make_unique<CMivorelDlg>(); }
};

int main(int argc, char** argv)
{
    CMivorelApp appli;
    return LanceProgrammeMiseAJour(argc, argv, appli);
}
