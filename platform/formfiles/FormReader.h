#pragma once
// Reads a text form file into a root component: creates each nested component by class name
// through the component registry, sets properties in file order through their Q_PROPERTY
// writers, binds events to the root's handlers (its slots) by name, and sets properties that
// refer to another component by its name once the whole file is read.
//
//   object MainForm: TMainForm
//     Caption = 'Orvalune'
//     Font.Height = -11
//     object IB_Fermer: TImageButton
//       Left = 291
//       OnClick = IB_FermerClick
//       PictureUp = TJPEGImage 'fermer_haut.jpg'     (a file beside the form file)
//       PictureDown = TJPEGImage {FFD8FF...}         (inline data, as the writer stores it)
//       Images = ImageList1                          (a component of the root, by name)
//     end
//   end
//
// Strings are quoted with ' (doubled inside) and may be joined with #10-style character codes;
// sets are [a, b]; string lists are ('a' 'b'). Errors raise EReadError with the line number.
#include <QString>

class TComponent;

class TFormReader {
public:
    // BaseFolder resolves picture files named in the text; it may be a resource path (":/...").
    static void ReadRootComponent(const QString& Text, TComponent* Root, const QString& BaseFolder = {});
    // Reads a form file (a path or a resource path) into Root.
    static void ReadRootComponentFile(const QString& FileName, TComponent* Root);
};
