<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>ProfileEditMapOptionsScreenClass</name>
    <message>
        <source>Map Detail</source>
        <comment>ComboBox Caption</comment>
        <translation>Detail (caption)</translation>
    </message>
    <message>
        <source>Map Detail</source>
        <translation>Detail (plain)</translation>
    </message>
    <message>
        <source>Map Options</source>
        <comment>ComboBox Caption</comment>
        <translation>Options (caption)</translation>
    </message>
</context>
<context>
    <name>DashboardScrClass</name>
    <message>
        <source>N</source>
        <translation>Nord</translation>
    </message>
    <message>
        <source>S</source>
        <comment>Compass S/N/E/W</comment>
        <translation>Sud</translation>
    </message>
    <message>
        <source>W</source>
        <translation>Ouest</translation>
    </message>
    <message>
        <source>E</source>
        <translation>Est</translation>
    </message>
</context>
<context>
    <name>TescaMessageBoClassx320</name>
    <message>
        <source>Yes</source>
        <translation>Ja (odd context)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK (odd context)</translation>
    </message>
</context>
<context>
    <name>TescaMessageBoxClass</name>
    <message>
        <source>OK</source>
        <translation>OK (regular context)</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja (regular context)</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein (regular context)</translation>
    </message>
</context>
<context>
    <name>CoordEditorClass</name>
    <message>
        <source>
        QLineEdit
        {
        border-image: url(:/Bkgd/bkgd_KB_EntryField_01.mif);
        border-width: 10;
        };
       </source>
        <translation>
        QLineEdit
        {
        border-image: url(:/Bkgd/bkgd_KB_EntryField_02.mif);
        border-width: 12;
        };
       </translation>
    </message>
</context>
<context>
    <name>QuickInfoBarGeocacheClass</name>
    <message>
        <source>(Dif/Terr)</source>
        <translation>(Schw/Gel)</translation>
    </message>
    <message>
        <source>lat</source>
        <translation>Breite (placeholder, never asked)</translation>
    </message>
</context>
<context>
    <name>WaypointPopUpClass</name>
    <message>
        <source>Name</source>
        <translation>Nom (placeholder, never asked)</translation>
    </message>
</context>
<context>
    <name>QuickInfoBarWaypointClass</name>
    <message>
        <source>Name</source>
        <translation>Nom (placeholder, never asked)</translation>
    </message>
</context>
<context>
    <name>MapPanScreenClass</name>
    <message>
        <source>100 ft</source>
        <translation>30 m (placeholder, never asked)</translation>
    </message>
    <message>
        <source>--- / ---</source>
        <translation>-- (placeholder, never asked)</translation>
    </message>
</context>
<context>
    <name>MapAreaScreenClass</name>
    <message>
        <source>Area</source>
        <translation>Fläche</translation>
    </message>
    <message>
        <source>Perimeter</source>
        <translation>Umfang</translation>
    </message>
    <message>
        <source>background-color: rgba(0, 0, 0, 0);</source>
        <translation>background-color: rgba(0, 0, 0, 1);</translation>
    </message>
    <message>
        <source>100 ft</source>
        <translation>30 m (placeholder, never asked)</translation>
    </message>
</context>
<context>
    <name>MapPreviewScreenClass</name>
    <message>
        <source>7.1 mi</source>
        <translation>11,4 km (placeholder, never asked)</translation>
    </message>
    <message>
        <source>+1457 ft</source>
        <translation>+444 m (placeholder, never asked)</translation>
    </message>
    <message>
        <source>100 ft</source>
        <translation>30 m (placeholder, never asked)</translation>
    </message>
    <message>
        <source>GO</source>
        <translation>LOS</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Fläche</translation>
    </message>
</context>
<context>
    <name>TurnListScreenClass</name>
    <message>
        <source>1/1</source>
        <translation>1 von 1 (placeholder, never asked)</translation>
    </message>
    <message>
        <source>0</source>
        <translation>null (placeholder, never asked)</translation>
    </message>
    <message>
        <source>Turn List</source>
        <translation>Abbiegeliste</translation>
    </message>
</context>
<context>
    <name>NearestObjectsListScreenClass</name>
    <message>
        <source>0/0</source>
        <translation>0 von 0 (placeholder, never asked)</translation>
    </message>
    <message>
        <source>0</source>
        <translation>null (placeholder, never asked)</translation>
    </message>
    <message>
        <source>Nearest Objects</source>
        <translation>Nächste Objekte</translation>
    </message>
</context>
<context>
    <name>GeocachePopUpClass</name>
    <message>
        <source>lat</source>
        <translation>Breite (placeholder, never asked)</translation>
    </message>
    <message>
        <source>100 mi</source>
        <translation>160 km (placeholder, never asked)</translation>
    </message>
    <message>
        <source>Object Name</source>
        <translation>Objektname (placeholder, never asked)</translation>
    </message>
    <message>
        <source>(Dif/Terr)</source>
        <translation>(Schw/Gel)</translation>
    </message>
</context>
<context>
    <name>MapViewScreenClass</name>
    <message>
        <source>100 ft</source>
        <translation>30 m (placeholder, never asked)</translation>
    </message>
    <message>
        <source>--- / ---</source>
        <translation>Breite / Laenge (placeholder, never asked)</translation>
    </message>
</context>
<context>
    <name>MapRegularScreenClass</name>
    <message>
        <source>100 ft</source>
        <translation>30 m (placeholder, never asked)</translation>
    </message>
    <message>
        <source>--- / ---</source>
        <translation>Breite / Laenge (placeholder, never asked)</translation>
    </message>
</context>
<context>
    <name>MapVehicleModeScreenClass</name>
    <message>
        <source>CURRENT STREET NAME</source>
        <translation>AKTUELLE STRASSE</translation>
    </message>
    <message>
        <source>N</source>
        <translation>Nord (vehicle mode sets no cardinals)</translation>
    </message>
</context>
<context>
    <name>TextInputScreenClass</name>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
</context>
<context>
    <name>SunMoonScreenClass</name>
    <message>
        <source>Rises</source>
        <translation>Aufgang</translation>
    </message>
    <message>
        <source>Sets</source>
        <translation>Untergang</translation>
    </message>
</context>
<context>
    <name>IconSelectorScreenClass</name>
    <message>
        <source>Select Icon</source>
        <translation>Symbol waehlen</translation>
    </message>
    <message>
        <source>OneTouch</source>
        <translation>Ein Tipp (placeholder, never asked)</translation>
    </message>
</context>
<context>
    <name>FishHuntScreenClass</name>
    <message>
        <source>Fish and Hunt</source>
        <translation>Fischen und Jagen</translation>
    </message>
</context>
<context>
    <name>RouteSimulationMenuScreenClass</name>
    <message>
        <source>No Simulation</source>
        <translation>Keine Simulation</translation>
    </message>
</context>
<context>
    <name>StartupScreenClass</name>
    <message>
        <source>v0.01</source>
        <translation>v9.99 (placeholder, never asked)</translation>
    </message>
    <message>
        <source>Ventrix® A2</source>
        <translation>Ventrix (placeholder, never asked)</translation>
    </message>
</context>
<context>
    <name>DashboardCompassScrClass</name>
    <message>
        <source>N</source>
        <translation>Nd</translation>
    </message>
    <message>
        <source>S</source>
        <translation>Sd</translation>
    </message>
    <message>
        <source>W</source>
        <translation>Wt</translation>
    </message>
    <message>
        <source>E</source>
        <translation>Ot</translation>
    </message>
</context>
<context>
    <name>DashboardBarometerScrClass</name>
    <message>
        <source>Current:</source>
        <translation>Aktuell:</translation>
    </message>
    <message>
        <source>Change:</source>
        <translation>Aenderung:</translation>
    </message>
</context>
<context>
    <name>DashboardMenuScreenClass</name>
    <message>
        <source>Altimeter</source>
        <translation>Hoehenmesser</translation>
    </message>
    <message>
        <source>Satellite</source>
        <translation>Satellit</translation>
    </message>
    <message>
        <source>Data Only</source>
        <translation>Nur Daten</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Cockpit</translation>
    </message>
    <message>
        <source>Compass</source>
        <translation>Kompass</translation>
    </message>
    <message>
        <source>Road</source>
        <translation>Strasse</translation>
    </message>
    <message>
        <source>Strip</source>
        <translation>Band</translation>
    </message>
</context>
<context>
    <name>TrackHeaderItemClass</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>POIHeaderItemClass</name>
    <message>
        <source>POIHeaderItem</source>
        <translation>Kopf des Punkts</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Textfeld</translation>
    </message>
</context>
<context>
    <name>TripSummaryScreenClass</name>
    <message>
        <source>Track Summary</source>
        <translation>Spurbilanz</translation>
    </message>
    <message>
        <source>0/0</source>
        <translation>0 von 0</translation>
    </message>
</context>
<context>
    <name>TripSummaryItemClass</name>
    <message>
        <source>Start:</source>
        <translation>Anfang:</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Namen</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Strecke</translation>
    </message>
</context>
<context>
    <name>ImagesScreenClass</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>No Image</source>
        <translation>Kein Bild</translation>
    </message>
</context>
<context>
    <name>GcSummaryScreenClass</name>
    <message>
        <source>Geocache Summary</source>
        <translation>Geocache-Bilanz</translation>
    </message>
</context>
<context>
    <name>AreaCalcScreenClass</name>
    <message>
        <source>AreaCalcScreen</source>
        <translation>Flaechenfenster</translation>
    </message>
    <message>
        <source>Area Calculation</source>
        <translation>Flaechenrechnung</translation>
    </message>
    <message>
        <source>Clear Active Track?</source>
        <translation>Aktive Spur leeren?</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
</context>
<context>
    <name>AreaCaclulateScreenClass</name>
    <message>
        <source>AreaCaclulateScreen</source>
        <translation>Flaechenmenue</translation>
    </message>
    <message>
        <source>Area Calculation</source>
        <translation>Flaechenrechnung</translation>
    </message>
    <message>
        <source>Walk around the perimeter</source>
        <translation>Den Umfang abgehen</translation>
    </message>
    <message>
        <source>Select Points</source>
        <translation>Punkte waehlen</translation>
    </message>
    <message>
        <source>Select Value / Unit</source>
        <translation>Wert / Einheit waehlen</translation>
    </message>
</context>
<context>
    <name>AlarmClockListScreenClass</name>
    <message>
        <source>Alarms</source>
        <translation>Wecker</translation>
    </message>
</context>
<context>
    <name>AlarmClockDetailScreenClass</name>
    <message>
        <source>Save</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>AUS</translation>
    </message>
</context>
<context>
    <name>DashboardFieldsListScrClass</name>
    <message>
        <source>Fields</source>
        <translation>Felder</translation>
    </message>
</context>
<context>
    <name>ActiveTrackHeaderItemClass</name>
    <message>
        <source>My First Cache</source>
        <translation>Mein erster Cache</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
</context>
<context>
    <name>ToolsScreenClass</name>
    <message>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>1/1</source>
        <translation>1 von 1</translation>
    </message>
</context>
<context>
    <name>ToolsHelpScreenClass</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>1/1</source>
        <translation>S. 1/1</translation>
    </message>
</context>
<context>
    <name>ToolsOwnerInfoScreenClass</name>
    <message>
        <source>Owner Information</source>
        <translation>Besitzerangaben</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Phone #</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Full Name</source>
        <translation>Voller Name</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Anschrift</translation>
    </message>
</context>
<context>
    <name>ScreenCaptureClass</name>
    <message>
        <source>Screen Capture</source>
        <translation>Bildschirmfoto</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>EIN</translation>
    </message>
    <message>
        <source>View Saved Screen Captures</source>
        <translation>Gespeicherte Bildschirmfotos</translation>
    </message>
    <message>
        <source>Press the power key to capture any screen</source>
        <translation>Ein-Taste druecken fuer ein Bildschirmfoto</translation>
    </message>
</context>
<context>
    <name>POICategoryListScreenClass</name>
    <message>
        <source>Nearest</source>
        <translation>Naechste</translation>
    </message>
</context>
<context>
    <name>POICategoryListItemClass</name>
    <message>
        <source>POIRootCtgListItem</source>
        <translation>Kategoriezeile</translation>
    </message>
</context>
<context>
    <name>POISelectionClass</name>
    <message>
        <source>POISelection</source>
        <translation>Sichtbarkeit (Titel)</translation>
    </message>
    <message>
        <source>POI Visibility</source>
        <translation>POI-Sichtbarkeit</translation>
    </message>
</context>
<context>
    <name>POISelectionItemClass</name>
    <message>
        <source>POIRootCtgListItem</source>
        <translation>Sichtbarkeitszeile</translation>
    </message>
</context>
<context>
    <name>AudioTestScreenClass</name>
    <message>
        <source>OK</source>
        <translation>Gut</translation>
    </message>
</context>
<context>
    <name>CompassBkgndScreenClass</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>NearByTypeScreenClass</name>
    <message>
        <source>NearByTypeScreen</source>
        <translation>Umkreis (Titel)</translation>
    </message>
    <message>
        <source>Routes</source>
        <translation>Routen</translation>
    </message>
</context>
<context>
    <name>SearchNearbyListScreenClass</name>
    <message>
        <source>No objects found</source>
        <translation>Nichts gefunden</translation>
    </message>
</context>
<context>
    <name>POIListScreenClass</name>
    <message>
        <source>Points of interest</source>
        <translation>Sonderziele</translation>
    </message>
    <message>
        <source>Nearest</source>
        <translation>Naechste</translation>
    </message>
    <message>
        <source>No objects found</source>
        <translation>Nichts gefunden</translation>
    </message>
</context>
<context>
    <name>POIListItemClass</name>
    <message>
        <source>POIListITem</source>
        <translation>Sonderzielzeile</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>0 ft</source>
        <translation>0 Fuss</translation>
    </message>
    <message>
        <source>10 ft</source>
        <translation>10 Fuss</translation>
    </message>
</context>
<context>
    <name>POIDetailScreenClass</name>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
</context>
<context>
    <name>POIDDEScreenClass</name>
    <message>
        <source>Distance:</source>
        <translation>Entfernung:</translation>
    </message>
    <message>
        <source>Total Ascent:</source>
        <translation>Gesamtanstieg:</translation>
    </message>
    <message>
        <source>Total Descent:</source>
        <translation>Gesamtabstieg:</translation>
    </message>
    <message>
        <source>Bearing:</source>
        <translation>Peilung:</translation>
    </message>
    <message>
        <source>Elevation Change:</source>
        <translation>Hoehenaenderung:</translation>
    </message>
</context>
<context>
    <name>POILocationScreenClass</name>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Primary: </source>
        <translation>Erste: </translation>
    </message>
    <message>
        <source>Datum: </source>
        <translation>Bezug: </translation>
    </message>
    <message>
        <source>Secondary: </source>
        <translation>Zweite: </translation>
    </message>
    <message>
        <source>Datum:</source>
        <translation>Bezug:</translation>
    </message>
    <message>
        <source>Elevation:</source>
        <translation>Hoehe:</translation>
    </message>
    <message>
        <source>0.0</source>
        <translation>0,0</translation>
    </message>
</context>
<context>
    <name>POIDescriptionScreenClass</name>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
</context>
<context>
    <name>GeocacheFiltersScreenClass</name>
    <message>
        <source>Filter</source>
        <translation>Filtern</translation>
    </message>
    <message>
        <source>Next&gt;</source>
        <translation>Weiter&gt;</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Zustand:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Groesse:</translation>
    </message>
    <message>
        <source>Terrain:</source>
        <translation>Gelaende:</translation>
    </message>
    <message>
        <source>Difficulty:</source>
        <translation>Schwierigkeit:</translation>
    </message>
    <message>
        <source>Sort By:</source>
        <translation>Sortieren nach:</translation>
    </message>
    <message>
        <source>Search by name or ID...</source>
        <translation>Nach Name oder ID suchen...</translation>
    </message>
</context>
<context>
    <name>GeocacheFilterTypeClass</name>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Difficulty:</source>
        <translation>Schwierigkeit:</translation>
    </message>
</context>
<context>
    <name>GeocacheFilterSortByClass</name>
    <message>
        <source>Geocache ID</source>
        <translation>Geocache-Kennung</translation>
    </message>
    <message>
        <source>Nearest</source>
        <translation>Naechste</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Erstellt am</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Sortieren</translation>
    </message>
</context>
<context>
    <name>GeocacheFilterShowScreenClass</name>
    <message>
        <source>Show All</source>
        <translation>Alle zeigen</translation>
    </message>
    <message>
        <source>Only Favorites</source>
        <translation>Nur Favoriten</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
</context>
<context>
    <name>GeocacheStatusScreenClass</name>
    <message>
        <source>Found</source>
        <translation>Gefunden</translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Needs Maintenance</source>
        <translation>Braucht Wartung</translation>
    </message>
    <message>
        <source>Enter Field Note</source>
        <translation>Feldnotiz eingeben</translation>
    </message>
</context>
<context>
    <name>GeocacheOptionsScreenClass</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Loeschen</translation>
    </message>
</context>
<context>
    <name>MapSel_TypeListScreenClass</name>
    <message>
        <source>Maps</source>
        <translation>Karten</translation>
    </message>
    <message>
        <source>No maps found</source>
        <translation>Keine Karten</translation>
    </message>
</context>
<context>
    <name>MapSel_DetailsScreenClass</name>
    <message>
        <source>Details</source>
        <translation>Einzelheiten</translation>
    </message>
</context>
<context>
    <name>MapSel_ButtonItemClass</name>
    <message>
        <source>TODO</source>
        <translation>Offen</translation>
    </message>
</context>
<context>
    <name>GeoCacheListScreenClass</name>
    <message>
        <source>Filter will be here...</source>
        <translation>Filter folgt...</translation>
    </message>
    <message>
        <source>Geocaches</source>
        <translation>Schaetze</translation>
    </message>
    <message>
        <source>0/0</source>
        <translation>0 von 0</translation>
    </message>
    <message>
        <source>0</source>
        <translation>null</translation>
    </message>
</context>
<context>
    <name>GeoCacheListItemClass</name>
    <message>
        <source>My First Cache</source>
        <translation>Mein erster Schatz</translation>
    </message>
    <message>
        <source>2.3 mi</source>
        <translation>3,7 km</translation>
    </message>
</context>
<context>
    <name>RecordLogMenueScreenClass</name>
    <message>
        <source>Record Log file</source>
        <translation>Protokoll aufnehmen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause (xx)</translation>
    </message>
</context>
<context>
    <name>PlayLogMenuScreenClass</name>
    <message>
        <source>No Playing</source>
        <translation>Keine Wiedergabe</translation>
    </message>
    <message>
        <source>play</source>
        <translation>spielen</translation>
    </message>
</context>
<context>
    <name>HiddenSirfSettingScreenClass</name>
    <message>
        <source>SIRF Settings</source>
        <translation>Empfaenger</translation>
    </message>
</context>
<context>
    <name>HiddenMenuScreenClass</name>
    <message>
        <source>Hidden Menu</source>
        <translation>Verstecktes Menue</translation>
    </message>
</context>
<context>
    <name>HiddenAutoTestScreenClass</name>
    <message>
        <source>Auto Test</source>
        <translation>Selbsttest</translation>
    </message>
</context>
<context>
    <name>SettingsUserGridScreenClass</name>
    <message>
        <source>False East at Origin</source>
        <translation>Falscher Osten</translation>
    </message>
</context>
<context>
    <name>SettingsUserDatumScreenClass</name>
    <message>
        <source>Rotation Y (sec)</source>
        <translation>Drehung Y (s)</translation>
    </message>
</context>
<context>
    <name>SettingsTimeZoneScreenClass</name>
    <message>
        <source>Time Zone</source>
        <translation>Zeitzone</translation>
    </message>
</context>
<context>
    <name>SettingsJoystickScreenClass</name>
    <message>
        <source>Add Waypoint</source>
        <translation>Wegpunkt hinzufuegen</translation>
    </message>
</context>
<context>
    <name>SettingsGpsScreenClass</name>
    <message>
        <source>Set GPS Position:</source>
        <translation>GPS-Position setzen:</translation>
    </message>
</context>
<context>
    <name>SettingsDateTimeScreenClass</name>
    <message>
        <source>Time Zone &amp; DST</source>
        <translation>Zeitzone &amp; Sommerzeit</translation>
    </message>
</context>
<context>
    <name>SettingsDiagnosticScreenClass</name>
    <message>
        <source>Keypad Test</source>
        <translation>Tastentest</translation>
    </message>
</context>
<context>
    <name>SettingsConnectivityScreenClass</name>
    <message>
        <source>Baud rate</source>
        <translation>Baudrate</translation>
    </message>
</context>
<context>
    <name>SettingsBrightnessVolumeScreenClass</name>
    <message>
        <source>Button Sounds</source>
        <translation>Tastentoene</translation>
    </message>
</context>
<context>
    <name>SettingsBackgroundScreenClass</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>SettingsScreenClass</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>SettingsRouteOptionsScreenClass</name>
    <message>
        <source>Vehicle Routing</source>
        <translation>Fahrzeugrouting</translation>
    </message>
</context>
<context>
    <name>SettingsMemoryScreenClass</name>
    <message>
        <source>Memory</source>
        <translation>Speicher</translation>
    </message>
</context>
<context>
    <name>WptListScreenClass</name>
    <message>
        <source>Next&gt;</source>
        <translation>Weiter&gt;</translation>
    </message>
    <message>
        <source>Waypoints</source>
        <translation>Wegpunkte</translation>
    </message>
    <message>
        <source>Nearest</source>
        <translation>Naechste</translation>
    </message>
    <message>
        <source>1/1</source>
        <translation>Seite 1</translation>
    </message>
</context>
<context>
    <name>WptSortByScreenClass</name>
    <message>
        <source>Next&gt;</source>
        <translation>Weiter&gt;</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Sortieren nach</translation>
    </message>
    <message>
        <source>Search by name...</source>
        <translation>Nach Namen suchen...</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Zeigen:</translation>
    </message>
    <message>
        <source>Nearest</source>
        <translation>Naechste</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Erstellt am</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
</context>
<context>
    <name>WptCreateScreenClass</name>
    <message>
        <source>Create New Waypoint From</source>
        <translation>Neuen Wegpunkt erstellen aus</translation>
    </message>
</context>
<context>
    <name>WptDetailScreenClass</name>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Standort</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>01/01/2010 00:00:00</source>
        <translation>01.01.2010 00:00</translation>
    </message>
    <message>
        <source>ChildWptID</source>
        <translation>Kind-ID</translation>
    </message>
    <message>
        <source>WP name</source>
        <translation>WP-Name</translation>
    </message>
</context>
<context>
    <name>WptDDEScreenClass</name>
    <message>
        <source>Distance:</source>
        <translation>Entfernung:</translation>
    </message>
    <message>
        <source>Total Ascent:</source>
        <translation>Gesamtanstieg:</translation>
    </message>
    <message>
        <source>Total Descent:</source>
        <translation>Gesamtabstieg:</translation>
    </message>
    <message>
        <source>Bearing:</source>
        <translation>Peilung:</translation>
    </message>
    <message>
        <source>Elevation Change:</source>
        <translation>Hoehenaenderung:</translation>
    </message>
    <message>
        <source>01/01/2010 00:00:00</source>
        <translation>01.01.2010 00:00</translation>
    </message>
    <message>
        <source>ChildWptID</source>
        <translation>Kind-ID</translation>
    </message>
    <message>
        <source>0</source>
        <translation>null</translation>
    </message>
    <message>
        <source>WP name</source>
        <translation>WP-Name</translation>
    </message>
</context>
<context>
    <name>WptLocationScreenClass</name>
    <message>
        <source>Primary: </source>
        <translation>Primaer: </translation>
    </message>
    <message>
        <source>Datum: </source>
        <translation>Bezug: </translation>
    </message>
    <message>
        <source>Secondary: </source>
        <translation>Sekundaer: </translation>
    </message>
    <message>
        <source>Datum:</source>
        <translation>Bezug:</translation>
    </message>
    <message>
        <source>Elevation:</source>
        <translation>Hoehe:</translation>
    </message>
    <message>
        <source>0.0</source>
        <translation>0,0</translation>
    </message>
    <message>
        <source>Next&gt;</source>
        <translation>Weiter&gt;</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Standort</translation>
    </message>
    <message>
        <source>01/01/2010 00:00:00</source>
        <translation>01.01.2010 00:00</translation>
    </message>
    <message>
        <source>ChildWptID</source>
        <translation>Kind-ID</translation>
    </message>
    <message>
        <source>WP name</source>
        <translation>WP-Name</translation>
    </message>
</context>
<context>
    <name>WptDescriptionScreenClass</name>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>01/01/2010 00:00:00</source>
        <translation>01.01.2010 00:00</translation>
    </message>
    <message>
        <source>ChildWptID</source>
        <translation>Kind-ID</translation>
    </message>
    <message>
        <source>WP name</source>
        <translation>WP-Name</translation>
    </message>
</context>
<context>
    <name>GeocacheDetailsScreenClass</name>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Recent Logs</source>
        <translation>Letzte Logs</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>Merkmale</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Groesse</translation>
    </message>
    <message>
        <source>Terrain</source>
        <translation>Gelaende</translation>
    </message>
    <message>
        <source>Difficulty</source>
        <translation>Schwierigkeit</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>9.May.2009</source>
        <translation>9.Mai.2009</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>ID here</source>
        <translation>Kennung</translation>
    </message>
</context>
<context>
    <name>GeocacheHeaderWidgetClass</name>
    <message>
        <source>By</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>My First Cache</source>
        <translation>Mein erster Schatz</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
</context>
<context>
    <name>GeocacheCreateScreenClass</name>
    <message>
        <source>Add Geocache</source>
        <translation>Schatz anlegen</translation>
    </message>
    <message>
        <source>Difficulty</source>
        <translation>Schwierigkeit</translation>
    </message>
    <message>
        <source>Terrain</source>
        <translation>Gelaende</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Groesse</translation>
    </message>
    <message>
        <source>My First Cache</source>
        <translation>Mein erster Schatz</translation>
    </message>
    <message>
        <source>9.May.2009</source>
        <translation>9.Mai.2009</translation>
    </message>
    <message>
        <source>GCID(TMP)</source>
        <translation>GCID(VORL)</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>3/0</source>
        <translation>3 von 0</translation>
    </message>
</context>
<context>
    <name>GcAttributesScreenClass</name>
    <message>
        <source>Attributes</source>
        <translation>Merkmale</translation>
    </message>
</context>
<context>
    <name>GeocacheDescriptionScreenClass</name>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
</context>
<context>
    <name>GeocacheHintScreenClass</name>
    <message>
        <source>Hint</source>
        <translation>Hinweis</translation>
    </message>
</context>
<context>
    <name>GeocacheHistoryScreenClass</name>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
</context>
<context>
    <name>GeocacheLocationScreenClass</name>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Primary: </source>
        <translation>Primaer: </translation>
    </message>
    <message>
        <source>Datum:</source>
        <translation>Bezug:</translation>
    </message>
    <message>
        <source>Elevation:</source>
        <translation>Hoehe:</translation>
    </message>
</context>
<context>
    <name>GeocacheLogScreenClass</name>
    <message>
        <source>Recent Logs</source>
        <translation>Letzte Logs</translation>
    </message>
</context>
<context>
    <name>GeocacheDDEScreenClass</name>
    <message>
        <source>Distance:</source>
        <translation>Entfernung:</translation>
    </message>
    <message>
        <source>Bearing:</source>
        <translation>Peilung:</translation>
    </message>
    <message>
        <source>Elevation Change:</source>
        <translation>Hoehenaenderung:</translation>
    </message>
    <message>
        <source>0</source>
        <translation>null</translation>
    </message>
</context>
<context>
    <name>GeocachePicturesScreenClass</name>
    <message>
        <source>Lat</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>Laenge</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
</context>
</TS>
