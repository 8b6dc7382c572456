; Tags in lower and mixed case ([poi], [Polygon], [end]), and a header with
; a note after it, [POI] ; note, which is no header: mkgmap leaves its
; section out.
[IMG ID]
ID=63240004
Name=Letter case
CodePage=1252
Levels=2
Level0=24
Level1=21
[END-IMG ID]

[poi]
Type=0x2a00
Label=Cafe Low
EndLevel=1
Data0=(50.1000,30.1000)
[end]

[POLYLINE]
Type=0x06
Label=Low Road
EndLevel=1
Data0=(50.1000,30.1000),(50.1040,30.1080),(50.1100,30.1120)
[END]

[Poi]
Type=0x2e00
Label=Mixed Shop
EndLevel=1
Data0=(50.1040,30.1010)
[End]

[polyline]
Type=0x05
Label=Mixed Lane
EndLevel=1
Data0=(50.1100,30.1000),(50.1150,30.1060)
[end]

[Polygon]
Type=0x17
Label=Mixed Park
EndLevel=1
Data0=(50.1200,30.1200),(50.1200,30.1400),(50.1350,30.1400),(50.1350,30.1200)
[End-Polygon]

[POI] ; note
Type=0x2f00
Label=Noted Hall
EndLevel=1
Data0=(50.1060,30.1050)
[END]

[POI]
Type=0x2a00
Label=Cafe Up
EndLevel=1
Data0=(50.1090,30.1030)
[end]

[POLYGON]
Type=0x17
Label=Up Garden
EndLevel=1
Data0=(50.1000,30.1200),(50.1000,30.1400),(50.1150,30.1400),(50.1150,30.1200)
[END]
