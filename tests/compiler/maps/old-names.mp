; The objects in the old section names, [RGN10] and [RGN20] points,
; [RGN40] lines, [RGN80] areas, closed by [END-RGNnn] or by [END]; objects
; in the names of today closed by [END-POI], [END-POLYLINE], [END-POLYGON]
; and [END] with a note after it; and [rgn10], which is no header.
[IMG ID]
ID=63240003
Name=Old section names
CodePage=1252
Levels=2
Level0=24
Level1=21
[END-IMG ID]

[RGN10]
Type=0x0800
Label=Old Town
EndLevel=1
Data0=(50.1000,30.1000)
[END-RGN10]

[RGN20]
Type=0x2a00
Label=Cafe Old
EndLevel=1
Data0=(50.1020,30.1030)
[END]

[RGN20]
Type=0x2e00
Label=Old Shop
EndLevel=1
Data0=(50.1040,30.1010)
[END-RGN20]

[POI]
Type=0x2f00
Label=New Hall
EndLevel=1
Data0=(50.1060,30.1050)
[END-POI]

[POLYLINE]
Type=0x06
Label=New Road
EndLevel=1
Data0=(50.1000,30.1000),(50.1040,30.1080),(50.1100,30.1120)
[END-POLYLINE]

[RGN40]
Type=0x06
Label=Old Road
EndLevel=1
Data0=(50.1100,30.1000),(50.1150,30.1060)
[END-RGN40]

[RGN40]
Type=0x05
Label=Old Lane
EndLevel=1
Data0=(50.1150,30.1060),(50.1200,30.1000)
[END]

[RGN80]
Type=0x17
Label=Old Park
EndLevel=1
Data0=(50.1200,30.1200),(50.1200,30.1400),(50.1350,30.1400),(50.1350,30.1200)
[END-RGN80]

[RGN80]
Type=0x17
Label=Old Garden
EndLevel=1
Data0=(50.1000,30.1200),(50.1000,30.1400),(50.1150,30.1400),(50.1150,30.1200)
[END]

[POLYGON]
Type=0x17
Label=New Park
EndLevel=1
Data0=(50.1400,30.1200),(50.1400,30.1400),(50.1550,30.1400),(50.1550,30.1200)
[END-POLYGON]

[rgn10]
Type=0x2a00
Label=Left out
EndLevel=1
Data0=(50.1080,30.1090)
[END]

[POI]
Type=0x2a00
Label=Cafe New
EndLevel=1
Data0=(50.1090,30.1030)
[END] ; the last point
