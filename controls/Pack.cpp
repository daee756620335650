#include "controls/Pack.h"
#include "controls/ImageButton.h"
#include "controls/ImageCheckBox.h"
#include "controls/ImageListBox.h"
#include "controls/ImageStringGrid.h"
#include "controls/ImageTrackBar.h"
#include "platform/formfiles/ComponentRegistry.h"

namespace {
template <typename T>
TPackControl Entry(const char* Header, const QString& ToolTip, const QString& WhatsThis)
{
    return {&T::staticMetaObject, QString::fromLatin1(Header), ToolTip, WhatsThis,
            [](TOwnerOrParent Creator) -> TGraphicControl* { return new T(Creator); }};
}
}

const std::vector<TPackControl>& Pack()
{
    static const std::vector<TPackControl> pack {
        Entry<TImageButton>("controls/ImageButton.h", QStringLiteral("Bouton dessiné par des images"),
                            QStringLiteral("Un bouton dessiné par trois images : relâché (PictureUp), enfoncé "
                                           "(PictureDown) et désactivé (PictureDisabled). Un clic gauche donne "
                                           "OnMouseDown, OnClick puis OnMouseUp.")),
        Entry<TImageCheckBox>("controls/ImageCheckBox.h", QStringLiteral("Case à cocher dessinée par des images"),
                              QStringLiteral("Une case à cocher : l'image de la case à gauche, puis une ligne de "
                                             "texte (Text) dans Font, ou DisabledFont quand elle est désactivée. "
                                             "Un clic gauche inverse Checked puis donne OnClick.")),
        Entry<TImageTrackBar>("controls/ImageTrackBar.h", QStringLiteral("Barre de réglage dessinée par des images"),
                              QStringLiteral("Une barre de réglage horizontale : le rail (Line), le curseur (Track) "
                                             "à la valeur Pos, et une étiquette par pas de Min à Max. Un relâchement "
                                             "du bouton place le curseur au pas le plus proche.")),
        Entry<TImageListBox>("controls/ImageListBox.h", QStringLiteral("Liste dessinée par des images"),
                             QStringLiteral("Une liste : chaque entrée sur le fond Background, avec une icône de "
                                            "la liste d'images Icons, deux textes et une case ; une barre de "
                                            "défilement en images quand les entrées dépassent la hauteur.")),
        Entry<TImageStringGrid>("controls/ImageStringGrid.h", QStringLiteral("Grille de textes en lecture seule"),
                                QStringLiteral("Une grille de textes : les FixedRows premières lignes dans FixedFont "
                                               "sur FixedColor, les autres dans NormalFont sur NormalColor, une "
                                               "ligne de GridColor sous chaque rangée.")),
    };
    return pack;
}

QString PackPalettePage()
{
    return QStringLiteral("Perso");
}

void RegisterPack()
{
    for (const TPackControl& control : Pack()) {
        const auto create = control.Create;
        TComponentRegistry::RegisterClass(
            QString::fromLatin1(control.Meta->className()),
            [create](TComponent* AOwner) -> TComponent* { return create(AOwner); }, PackPalettePage());
    }
}
