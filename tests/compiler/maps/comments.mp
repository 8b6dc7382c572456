; Comments that name the section tags, before the map's header, inside it,
; between the objects and inside them: none of them opens or closes an
; object. The one just before the second cafe holds Label= but, as its text
; begins with [, stays where it is in uncomment.
; Note: Do not add [POI], [POLYLINE], or [POLYGON] sections above [IMG ID]
[IMG ID]
ID=63240001
Name=Tags in comments
CodePage=1252
; Note: Do not add [POI], [POLYLINE], or [POLYGON] sections here
Levels=2
Level0=24
Level1=21
[END-IMG ID]

; ===== [POLYLINE] roads, each closed by [END] =====
[POLYLINE]
Type=0x06
Label=Main Street
EndLevel=1
Data0=(50.1000,30.1000),(50.1040,30.1080),(50.1100,30.1120)
[END]

[POLYLINE]
Type=0x06
; moved, was [END] here
Label=Mill Lane
EndLevel=1
Data0=(50.1100,30.1000),(50.1150,30.1060)
[END]

; ===== [POI] cafes =====
[POI]
Type=0x2a00
Label=Cafe Sun
EndLevel=1
Data0=(50.1020,30.1030)
[END]

; [POI] Label=Kiosk, removed in 2020
[POI]
Type=0x2a00
; moved, was [END] here
Label=Cafe Moon
EndLevel=1
Data0=(50.1060,30.1090)
[END]

[POI]
Type=0x2a00
EndLevel=1
; Label=Cafe Star until 2020 [END]
Label=Cafe Star
Data0=(50.1080,30.1040)
[END]
; ===== end of [POI] cafes =====

; ===== [POLYGON] parks =====
[POLYGON]
Type=0x17
; see [POI] Cafe Sun
Label=Town Park
EndLevel=1
Data0=(50.1200,30.1200),(50.1200,30.1400),(50.1350,30.1400),(50.1350,30.1200)
[END]

[POI]
Type=0x2e00
Label=Corner Shop
EndLevel=1
Data0=(50.1250,30.1100)
[END]
