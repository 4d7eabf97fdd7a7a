; Inno Setup sample
#define AppVersion "1.0"
[Setup]
AppName=Mivo Editor
AppVersion={#AppVersion}
DefaultDirName={pf}\Mivo

[Files]
Source: "MivoEditor.exe"; DestDir: "{app}"; Flags: ignoreversion

[Code]
function InitializeSetup(): Boolean;
begin
  { always go on }
  Result := True;
end;
