; Lines that end in CR LF, blanks and tabs at the start of lines and after
; the tags, blank lines: a header or an end line is read without them.
[IMG ID]
ID=63240005
Name=Blanks and CR LF
CodePage=1252
Levels=2
Level0=24
Level1=21
[END-IMG ID]

  [POI]  
	Type=0x2a00
	Label=Cafe Tab
	EndLevel=1
	Data0=(50.1000,30.1000)
  [END]	

 [POLYLINE] 
   Type=0x06
   Label=Blank Road
   EndLevel=1
   Data0=(50.1000,30.1000),(50.1040,30.1080),(50.1100,30.1120)
 [END-POLYLINE]


	[RGN20]
  Type=0x2e00
  Label=Blank Shop
  EndLevel=1
  Data0=(50.1040,30.1010)
   [end] 

[POLYGON]	 
	 Type=0x17
	 Label=Blank Park
	 EndLevel=1
	 Data0=(50.1200,30.1200),(50.1200,30.1400),(50.1350,30.1400),(50.1350,30.1200)
	[END]

 ; [POI] Label=Kiosk, removed in 2020
 [poi]
  Type=0x2a00
  ; moved, was [END] here
  Label=Cafe Space
  EndLevel=1
  Data0=(50.1090,30.1030)
 [END]
