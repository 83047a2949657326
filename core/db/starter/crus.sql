-- The usual French growths.

INSERT INTO CRUS (Nom) VALUES ('Premier Grand Cru Classé');
INSERT INTO CRUS (Nom) VALUES ('Deuxième Grand Cru Classé');
INSERT INTO CRUS (Nom) VALUES ('Troisième Grand Cru Classé');
INSERT INTO CRUS (Nom) VALUES ('Quatrième Grand Cru Classé');
INSERT INTO CRUS (Nom) VALUES ('Cinquième Grand Cru Classé');
INSERT INTO CRUS (Nom) VALUES ('Premier Cru Supérieur');
INSERT INTO CRUS (Nom) VALUES ('Premier Cru Classé');
INSERT INTO CRUS (Nom) VALUES ('Deuxième Cru Classé');
INSERT INTO CRUS (Nom) VALUES ('Premier Grand Cru Classé A');
INSERT INTO CRUS (Nom) VALUES ('Premier Grand Cru Classé B');
INSERT INTO CRUS (Nom) VALUES ('Grand Cru Classé');
INSERT INTO CRUS (Nom) VALUES ('Cru Classé de Graves');
INSERT INTO CRUS (Nom) VALUES ('Cru Bourgeois');
INSERT INTO CRUS (Nom) VALUES ('Cru Bourgeois Supérieur');
INSERT INTO CRUS (Nom) VALUES ('Cru Bourgeois Exceptionnel');
INSERT INTO CRUS (Nom) VALUES ('Cru Artisan');
INSERT INTO CRUS (Nom) VALUES ('Grand Cru');
INSERT INTO CRUS (Nom) VALUES ('Premier Cru');
INSERT INTO CRUS (Nom) VALUES ('Cru Classé');
INSERT INTO CRUS (Nom) VALUES ('Cru du Beaujolais');
INSERT INTO CRUS (Nom) VALUES ('Village');
INSERT INTO CRUS (Nom) VALUES ('Grand Vin');
INSERT INTO CRUS (Nom) VALUES ('Second Vin');
