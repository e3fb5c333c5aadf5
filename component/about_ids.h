/* Identifiers of the About dialog's resources and controls, shared by the
   resource script, the dialog and the tests that look for them. */
#ifndef ZOP_ABOUT_IDS_H
#define ZOP_ABOUT_IDS_H

#define ZOP_IDB_ABOUT_PICTURE 201 /* BITMAP: the picture that fills the dialog */
#define ZOP_IDC_LINK_HAND 202     /* CURSOR: the pointing hand over the links */

/* Controls of frmAbout; Command1, the OK button, is IDOK. */
#define ZOP_ID_Image1 1001
#define ZOP_ID_Label1 1002
#define ZOP_ID_Label6 1003
#define ZOP_ID_Label2 1004
#define ZOP_ID_lblLinkBack 1005
#define ZOP_ID_Label5 1006
#define ZOP_ID_Label4 1007
#define ZOP_ID_lblDescription 1008
#define ZOP_ID_Label8 1009
#define ZOP_ID_Label3 1010

#endif
