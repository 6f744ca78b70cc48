import QtQuick 2.0

// Pixel sizes of the fixed-size user interface: the 900 x 680 window with
// its 60-pixel top bar and 30-pixel footer, the popup layouts, the buttons
// of each kind, the top-bar icons and a few list and text margins.
Item {
    id: sizeInfo

    readonly property int w_ORVANDO_WIDTH: 900
    readonly property int w_ORVANDO_POPUP_TYPE1_WIDTH: 900
    readonly property int w_ORVANDO_POPUP_TEXT_WIDTH: 850
    readonly property int w_ORVANDO_POPUP_TEXT_MARGIN: 25
    readonly property int h_ORVANDO_TOP_HEIGHT: 60
    readonly property int h_ORVANDO_BOTTOM_HEIGHT: 30
    readonly property int h_ORVANDO_POPUP_TYPE1_HEIGHT: 620
    readonly property int h_ORVANDO_POPUP_TYPE1_TOP_HEIGHT: 60
    readonly property int h_ORVANDO_POPUP_TYPE1_BUTTON_X: 508
    readonly property int h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE: 62
    readonly property int h_ORVANDO_POPUP_TYPE2_HEIGHT: 620
    readonly property int w_BUTTON_WIDTH: 200
    readonly property int h_BUTTON_HEIGHT: 50
    readonly property int h_NOTICE_TITLE_HEIGHT: 40
    readonly property int w_HOME_BRAND_BUTTON_WIDTH: 465
    readonly property int h_HOME_BRAND_BUTTON_HEIGHT: 125
    readonly property int w_SETTING_BUTTON_WIDTH: 140
    readonly property int h_SETTING_BUTTON_HEIGHT: 40
    readonly property int w_SETTING_STORAGE_TEXTBG_WIDTH: 650
    readonly property int h_SETTING_STORAGE_TEXTBG_HEIGHT: 40
    readonly property int w_LOGIN_BUTTON_WIDTH: 400
    readonly property int h_LOGIN_BUTTON_HEIGHT: 52
    readonly property int w_BUTTON_TYPE3_LINK_WIDTH: 250
    readonly property int h_BUTTON_TYPE3_LINK_HEIGHT: 34
    readonly property int w_BUTTON_TYPE3_CHANGE_WIDTH: 223
    readonly property int h_BUTTON_TYPE3_CHANGE_HEIGHT: 43
    readonly property int w_BUTTON_TYPE3_CHANGE_LONG_WIDTH: 243
    readonly property int h_BUTTON_TYPE3_CHANGE_LONG_HEIGHT: 43
    readonly property int w_BUTTON_TYPE3_END_WIDTH: 220
    readonly property int h_BUTTON_TYPE3_END_HEIGHT: 34
    readonly property int w_AUTOTEST_LOGIN_BUTTON_WIDTH: 480
    readonly property int w_TOP_SPACE_MARGIN: 10
    readonly property int w_TOP_ICON_WIDTH: 55
    readonly property int w_TOP_ICON_SIZE_26: 26
    readonly property int w_TOP_ICON_SIZE_20: 20
    readonly property int w_TOP_ICON_LOCATION_X: 15
    readonly property int w_TOP_ICON_HEADER_LINE: 1
    readonly property int w_TOP_ICON_RIGHT_TYPE1: (w_TOP_ICON_WIDTH + w_TOP_ICON_HEADER_LINE) * 4
    readonly property int w_BOTTOM_COPYRIGHT_MARGIN: 10
    readonly property int mgn_LOGIN_TEXT_RIGHT: 0
    readonly property int w_SELECT_VEHICLE_INFO_WIDTH: 800
    readonly property int m_SELECT_VEHICLE_INFO_MARGIN: 50
    readonly property int w_VEHICLE_INFO_LIST_WIDTH: 800
    readonly property int w_ORVANDO_POPUP_TYPE1_MARGIN_LEFT: 10
    readonly property int w_ORVANDO_POPUP_TYPE1_MARGIN_RIGHT: 10
    readonly property int w_ORVANDO_POPUP_TYPE2_WIDTH: 900
    readonly property int w_ORVANDO_POPUP_TYPE2_MARGIN_LEFT: 75
    readonly property int w_ORVANDO_POPUP_TYPE2_MARGIN_RIGHT: 75
    readonly property int h_ORVANDO_HEIGHT: 680
    readonly property int h_ORVANDO_NOTICE_HEIGHT: 40
    readonly property int h_ORVANDO_MAIN_HEIGHT: 550
    readonly property int h_ORVANDO_POPUP_TYPE1_MARGIN_TOP: 10
    readonly property int h_ORVANDO_POPUP_TYPE1_BODY_HEIGHT: 445
    readonly property int h_ORVANDO_POPUP_TYPE1_MARGIN_MIDDLE: 5
    readonly property int h_ORVANDO_POPUP_TYPE1_MARGIN_BOTTOM: 20
    readonly property int h_ORVANDO_POPUP_TYPE1_BUTTON_HEIGHT: 50
    readonly property int h_ORVANDO_POPUP_TYPE2_HEAD_TEXT_HEIGHT: 50
    readonly property int h_ORVANDO_POPUP_TYPE2_MARGIN_TOP: 10
    readonly property int h_ORVANDO_POPUP_TYPE2_MARGIN_MIDDLE: 5
    readonly property int h_ORVANDO_POPUP_TYPE2_BUTTON_HEIGHT: 50
    readonly property int h_ORVANDO_POPUP_TYPE2_MARGIN_BOTTOM: 20
    readonly property int h_AUTOTEST_LOGIN_BUTTON_HEIGHT: 52
    readonly property int w_SETTING_PADDING_WIDTH: 50
    readonly property int w_TOP_LOGO_WIDTH: 323
    readonly property int w_TOP_LEFT_MARGIN: 14
    readonly property int w_TOP_MIDDLE_MARGIN: 76
    readonly property int h_TOP_ICON_HEADER_LINE: 20
    readonly property int w_TOP_ICON_RIGHT_TYPE2: 1
    readonly property int w_TOP_LEFT_WIDTH: w_TOP_LOGO_WIDTH + w_TOP_LEFT_MARGIN + w_TOP_MIDDLE_MARGIN
    readonly property int w_TOP_ACCOUNT_WIDTH: 139
    readonly property int w_BOTTOM_VERSION_WIDTH: 110
    readonly property int w_CHECK_WIDTH: 20
    readonly property int h_CHECK_HEIGHT: 20
    readonly property int x_DELEGATE: 21
    readonly property int y_ARW: 5
    readonly property int mgn_INPUT_DELETE: 14
    readonly property int mgn_INPUT_RESULT: 15
    readonly property int m_VEHICLE_INFO_LIST_MARGIN: 50
}
