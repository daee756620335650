object BatchForm : TBatchForm Left = 0 Top = 0 BorderStyle = bsNone Caption = 'Orvalune : plusieurs cartes' ClientHeight
                   = 330 ClientWidth
                   = 460 Color
                   = clBtnFace Font.Color
                   = clWindowText Font.Height
                   = -11 Font.Name
                   = 'MS Sans Serif' Font.Style
                   =
                       [] Icon = TIcon 'pictures/orvalune.ico' Position = poScreenCenter object I_Fond
    : TImage Left
      = 0 Top
      = 0 Width
      = 460 Height
      = 330 AutoSize
      = True Picture
      = TJPEGImage 'pictures/lot_fond.jpg' end object IL_Etats : TImageList Height
                                                                 = 16 Width
                                                                 = 16 Images
                                                                 = TBitmap 'pictures/lot_etats.bmp' end object LB_Cartes
    : TImageListBox Left
      = 12 Top
      = 56 Width
      = 436 Height
      = 204 Background
      = TBitmap 'pictures/lot_ligne.bmp' UpArrow_Up
      = TBitmap 'pictures/lot_haut_haut.bmp' UpArrow_Down
      = TBitmap 'pictures/lot_haut_bas.bmp' DownArrow_Up
      = TBitmap 'pictures/lot_bas_haut.bmp' DownArrow_Down
      = TBitmap 'pictures/lot_bas_bas.bmp' ElevatorUpPart
      = TBitmap 'pictures/lot_ascenseur_haut.bmp' ElevatorMiddlePart
      = TBitmap 'pictures/lot_ascenseur_milieu.bmp' ElevatorDownPart
      = TBitmap 'pictures/lot_ascenseur_bas.bmp' Icons
      = IL_Etats VerticalSpacing
      = 0 ArrowSelectedItem
      = TBitmap 'pictures/lot_choisie.bmp' MainTextPosX
      = 32 MainTextPosY
      = 3 SubTextPosX
      = 32 SubTextPosY
      = 18 MainFont.Color
      = 7480866 MainFont.Height
      = 12 MainFont.Name
      = 'Tahoma' MainFont.Style
      = [fsBold] SubFont.Color
      = 6575172 SubFont.Height
      = 11 SubFont.Name
      = 'Tahoma' SubFont.Style
      =
          [] IconSpacingBorder = 9 ScrollBackground = TBitmap 'pictures/lot_piste.bmp' end object L_Simultanes
    : TLabel Left
      = 12 Top
      = 274 Width
      = 150 Height
      = 13 Caption
      = 'Décompilations simultanées :' Font.Color
      = 7480866 Font.Height
      = 11 Font.Name
      = 'Tahoma' Font.Style
      =
          [] ParentFont = False Transparent = True end object TB_Simultanes
    : TImageTrackBar Left
      = 176 Top
      = 264 Width
      = 150 Height
      = 34 Line
      = TBitmap 'pictures/lot_rail.bmp' Track
      = TBitmap 'pictures/lot_curseur.bmp' Min
      = 1 Max
      = 2 Pos
      = 1 Font.Color
      = 7480866 Font.Height
      = 11 Font.Name
      = 'Tahoma' Font.Style
      =
          [] AutoSize = True Pas = 1 FontDisabled.Color = 10526880 FontDisabled.Height = 11 FontDisabled.Name
      = 'Tahoma' FontDisabled.Style
      = [] LineDisabled
      = TBitmap 'pictures/lot_rail_grise.bmp' TrackDisabled
      = TBitmap 'pictures/lot_curseur_grise.bmp' Enabled
      = True end object IB_Arreter : TImageButton Left
                                     = 367 Top
                                     = 270 Width
                                     = 81 Height
                                     = 21 OnClick
                                     = IB_ArreterClick PictureDown
                                     = TJPEGImage 'pictures/lot_arreter_bas.jpg' PictureUp
                                     = TJPEGImage 'pictures/lot_arreter_haut.jpg' AutoSize
                                     = True end object L_Etat : TLabel Left
                                                                = 12 Top
                                                                = 309 Width
                                                                = 436 Height
                                                                = 13 Caption
                                                                = '' Font.Color
                                                                = 7480866 Font.Height
                                                                = 11 Font.Name
                                                                = 'Tahoma' Font.Style
                                                                = [] ParentFont
                                                                = False Transparent
                                                                = True end object IB_Fermer
    : TImageButton Left
      = 435 Top
      = 8 Width
      = 16 Height
      = 16 OnClick
      = IB_FermerClick PictureDown
      = TJPEGImage 'pictures/lot_fermer_bas.jpg' PictureUp
      = TJPEGImage 'pictures/lot_fermer_haut.jpg' AutoSize
      = True end end
