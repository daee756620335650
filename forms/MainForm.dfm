object MainForm : TMainForm Left = 0 Top = 0 BorderStyle = bsNone Caption = 'Orvalune' ClientHeight = 182 ClientWidth
                  = 320 Color
                  = clBtnFace Font.Color
                  = clWindowText Font.Height
                  = -11 Font.Name
                  = 'MS Sans Serif' Font.Style
                  =
                      [] Icon = TIcon 'pictures/orvalune.ico' Position = poScreenCenter OnCreate
                  = FormCreate object I_Fond : TImage Left
                                               = 0 Top
                                               = 0 Width
                                               = 320 Height
                                               = 182 AutoSize
                                               = True Picture
                                               = TJPEGImage 'pictures/fond.jpg' end object L_Source
    : TLabel Left
      = 14 Top
      = 60 Width
      = 62 Height
      = 11 Caption
      = 'Fichier source :' Font.Color
      = 7480866 Font.Height
      = 11 Font.Name
      = 'Tahoma' Font.Style
      =
          [] ParentFont = False Transparent = True end object Label1 : TLabel Left = 14 Top = 94 Width = 52 Height
                                                                       = 11 Caption
                                                                       = 'Destination :' Font.Color
                                                                       = 7480866 Font.Height
                                                                       = 11 Font.Name
                                                                       = 'Tahoma' Font.Style
                                                                       = [] ParentFont
                                                                       = False Transparent
                                                                       = True end object IB_Chercher
    : TImageButton Left
      = 232 Top
      = 104 Width
      = 81 Height
      = 21 OnClick
      = IB_ChercherClick PictureDown
      = TJPEGImage 'pictures/chercher_bas.jpg' PictureUp
      = TJPEGImage 'pictures/chercher_haut.jpg' PictureDisabled = TJPEGImage 'pictures/chercher_grise.jpg' AutoSize
      = True end object IB_Ouvrir : TImageButton Left
                                    = 232 Top
                                    = 72 Width
                                    = 81 Height
                                    = 21 OnClick
                                    = IB_OuvrirClick PictureDown
                                    = TJPEGImage 'pictures/ouvrir_bas.jpg' PictureUp
                                    = TJPEGImage 'pictures/ouvrir_haut.jpg' PictureDisabled = TJPEGImage 'pictures/ouvrir_grise.jpg' AutoSize
                                    = True end object IB_Fermer : TImageButton Left
                                                                  = 291 Top
                                                                  = 8 Width
                                                                  = 16 Height
                                                                  = 16 OnClick
                                                                  = IB_FermerClick PictureDown
                                                                  = TJPEGImage 'pictures/fermer_bas.jpg' PictureUp
                                                                  = TJPEGImage 'pictures/fermer_haut.jpg' AutoSize
                                                                  = True end object IB_Reduire
    : TImageButton Left
      = 270 Top
      = 8 Width
      = 16 Height
      = 16 OnClick
      = IB_ReduireClick PictureDown
      = TJPEGImage 'pictures/reduire_bas.jpg' PictureUp
      = TJPEGImage 'pictures/reduire_haut.jpg' AutoSize
      = True end object IB_Decompiler : TImageButton Left
                                        = 232 Top
                                        = 144 Width
                                        = 81 Height
                                        = 21 OnClick
                                        = IB_DecompilerClick PictureDown
                                        = TJPEGImage 'pictures/decompiler_bas.jpg' PictureUp
                                        = TJPEGImage 'pictures/decompiler_haut.jpg' PictureDisabled = TJPEGImage 'pictures/decompiler_grise.jpg' AutoSize
                                        = True end object IB_Modifier
    : TImageButton Left
      = 272 Top
      = 32 Width
      = 42 Height
      = 12 OnClick
      = IB_ModifierClick PictureDown
      = TJPEGImage 'pictures/modifier_bas.jpg' PictureUp
      = TJPEGImage 'pictures/modifier_haut.jpg' PictureDisabled = TJPEGImage 'pictures/modifier_grise.jpg' AutoSize
      = True end object IB_Credits : TImageButton Left
                                     = 224 Top
                                     = 32 Width
                                     = 38 Height
                                     = 12 OnClick
                                     = IB_CreditsClick PictureDown
                                     = TJPEGImage 'pictures/credits_bas.jpg' PictureUp
                                     = TJPEGImage 'pictures/credits_haut.jpg' PictureDisabled = TJPEGImage 'pictures/credits_grise.jpg' AutoSize
                                     = True end object E_Source : TEdit Left
                                                                  = 16 Top
                                                                  = 73 Width
                                                                  = 209 Height
                                                                  = 19 Ctl3D
                                                                  = False TabOrder
                                                                  = 0 end object E_Destination
    : TEdit Left
      = 16 Top
      = 106 Width
      = 209 Height
      = 19 Ctl3D
      = False TabOrder
      = 1 end object OpenDialog1
    : TOpenDialog Filter
      = 'Fichiers BSP (*.bsp)|*.bsp' Options
      = [ ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing, ofAllowMultiSelect ] Title
      = 'Sélection fichier source...' end object SaveDialog1 : TSaveDialog Filter
                                                               = 'Fichiers VMF (*.vmf)|*.vmf' Options
                                                               = [ ofHideReadOnly, ofEnableSizing ] Title
                                                               = 'Fichier de destination...' end object OpenDialog2
    : TOpenDialog Filter
      = 'Décompileur vmex|vmex.jar' Options
      = [ ofHideReadOnly, ofEnableSizing ] Title
      = 'Sélectionnez le décompileur...' end end
