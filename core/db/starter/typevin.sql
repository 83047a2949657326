-- Wine types of the starter cellar: one row a type and appellation, with
-- its colour code (0 red, 1 white, 2 rosé, 3 other).
-- The type names the vintage ratings know are kept as they are read there
-- ("Rhone", "Bordeaux Blanc liquoreux").

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Bordeaux', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Bordeaux Supérieur', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Médoc', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Haut-Médoc', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Margaux', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Pauillac', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Saint-Julien', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Saint-Estèphe', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Listrac-Médoc', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Moulis-en-Médoc', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Pessac-Léognan', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Graves', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Saint-Émilion', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Saint-Émilion Grand Cru', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Montagne-Saint-Émilion', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Lussac-Saint-Émilion', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Pomerol', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Lalande-de-Pomerol', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Fronsac', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Canon-Fronsac', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Côtes de Bourg', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Blaye Côtes de Bordeaux', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Castillon Côtes de Bordeaux', '0');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Blanc', 'Bordeaux', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Blanc', 'Entre-Deux-Mers', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Blanc', 'Graves', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Blanc', 'Pessac-Léognan', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Blanc', 'Crémant de Bordeaux', '1');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Blanc liquoreux', 'Sauternes', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Blanc liquoreux', 'Barsac', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Blanc liquoreux', 'Loupiac', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Blanc liquoreux', 'Cadillac', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Blanc liquoreux', 'Sainte-Croix-du-Mont', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Blanc liquoreux', 'Cérons', '1');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rosé', 'Bordeaux Rosé', '2');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rosé', 'Bordeaux Clairet', '2');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Bourgogne', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Bourgogne Hautes-Côtes de Nuits', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Bourgogne Hautes-Côtes de Beaune', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Marsannay', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Fixin', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Gevrey-Chambertin', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Chambertin', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Morey-Saint-Denis', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Chambolle-Musigny', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Clos de Vougeot', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Vosne-Romanée', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Nuits-Saint-Georges', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Aloxe-Corton', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Corton', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Savigny-lès-Beaune', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Beaune', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Pommard', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Volnay', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Santenay', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Mercurey', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Givry', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Rouge', 'Irancy', '0');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Bourgogne', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Bourgogne Aligoté', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Petit Chablis', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Chablis', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Chablis Premier Cru', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Chablis Grand Cru', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Corton-Charlemagne', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Meursault', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Puligny-Montrachet', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Chassagne-Montrachet', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Montrachet', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Saint-Aubin', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Rully', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Montagny', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Mâcon-Villages', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Viré-Clessé', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Pouilly-Fuissé', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Saint-Véran', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bourgogne Blanc', 'Crémant de Bourgogne', '1');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Champagne', 'Champagne', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Champagne', 'Champagne Rosé', '2');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Champagne', 'Coteaux Champenois', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Champagne', 'Rosé des Riceys', '2');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Rouge', 'Chinon', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Rouge', 'Bourgueil', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Rouge', 'Saint-Nicolas-de-Bourgueil', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Rouge', 'Saumur-Champigny', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Rouge', 'Saumur', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Rouge', 'Anjou', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Rouge', 'Anjou-Villages', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Rouge', 'Touraine', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Rouge', 'Sancerre', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Rouge', 'Menetou-Salon', '0');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Muscadet Sèvre et Maine', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Sancerre', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Pouilly-Fumé', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Vouvray', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Montlouis-sur-Loire', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Savennières', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Quincy', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Reuilly', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Menetou-Salon', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Touraine', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Saumur', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Anjou', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Coteaux du Layon', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Coteaux de l''Aubance', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Bonnezeaux', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Quarts de Chaume', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Blanc', 'Crémant de Loire', '1');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Rosé', 'Rosé d''Anjou', '2');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Rosé', 'Cabernet d''Anjou', '2');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Rosé', 'Rosé de Loire', '2');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Loire Rosé', 'Sancerre Rosé', '2');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Côtes du Rhône', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Côtes du Rhône Villages', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Côte-Rôtie', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Saint-Joseph', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Crozes-Hermitage', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Hermitage', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Cornas', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Châteauneuf-du-Pape', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Gigondas', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Vacqueyras', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Rasteau', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Cairanne', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Vinsobres', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Lirac', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Ventoux', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Côtes du Rhône Blanc', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Condrieu', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Château-Grillet', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Hermitage Blanc', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Saint-Péray', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Châteauneuf-du-Pape Blanc', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Tavel', '2');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Côtes du Rhône Rosé', '2');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Rhone', 'Muscat de Beaumes-de-Venise', '3');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Alsace', 'Alsace Riesling', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Alsace', 'Alsace Gewurztraminer', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Alsace', 'Alsace Pinot Gris', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Alsace', 'Alsace Muscat', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Alsace', 'Alsace Sylvaner', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Alsace', 'Alsace Pinot Blanc', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Alsace', 'Alsace Grand Cru', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Alsace', 'Crémant d''Alsace', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Alsace', 'Alsace Pinot Noir', '0');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Beaujolais', 'Beaujolais', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Beaujolais', 'Beaujolais-Villages', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Beaujolais', 'Brouilly', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Beaujolais', 'Côte de Brouilly', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Beaujolais', 'Chénas', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Beaujolais', 'Chiroubles', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Beaujolais', 'Fleurie', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Beaujolais', 'Juliénas', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Beaujolais', 'Morgon', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Beaujolais', 'Moulin-à-Vent', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Beaujolais', 'Régnié', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Beaujolais', 'Saint-Amour', '0');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Rouge', 'Languedoc', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Rouge', 'Corbières', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Rouge', 'Minervois', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Rouge', 'Fitou', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Rouge', 'Faugères', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Rouge', 'Saint-Chinian', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Rouge', 'Pic Saint-Loup', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Rouge', 'Terrasses du Larzac', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Rouge', 'Cabardès', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Rouge', 'Malepère', '0');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Blanc', 'Languedoc', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Blanc', 'Picpoul de Pinet', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Blanc', 'Limoux', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Blanc', 'Clairette du Languedoc', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Blanc', 'Blanquette de Limoux', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Blanc', 'Crémant de Limoux', '1');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Languedoc Rosé', 'Languedoc', '2');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Roussillon', 'Côtes du Roussillon', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Roussillon', 'Côtes du Roussillon Villages', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Roussillon', 'Collioure', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Roussillon', 'Banyuls', '3');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Roussillon', 'Maury', '3');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Roussillon', 'Rivesaltes', '3');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Roussillon', 'Muscat de Rivesaltes', '3');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Provence Rouge', 'Bandol', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Provence Rouge', 'Côtes de Provence', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Provence Rouge', 'Palette', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Provence Rouge', 'Les Baux-de-Provence', '0');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Provence Blanc', 'Cassis', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Provence Blanc', 'Bellet', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Provence Blanc', 'Palette', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Provence Blanc', 'Côtes de Provence', '1');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Provence Rosé', 'Côtes de Provence', '2');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Provence Rosé', 'Coteaux d''Aix-en-Provence', '2');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Provence Rosé', 'Coteaux Varois en Provence', '2');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Provence Rosé', 'Bandol', '2');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Rouge', 'Cahors', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Rouge', 'Madiran', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Rouge', 'Bergerac', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Rouge', 'Pécharmant', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Rouge', 'Buzet', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Rouge', 'Fronton', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Rouge', 'Gaillac', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Rouge', 'Marcillac', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Rouge', 'Irouléguy', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Rouge', 'Côtes de Duras', '0');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Blanc', 'Jurançon', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Blanc', 'Jurançon Sec', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Blanc', 'Pacherenc du Vic-Bilh', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Blanc', 'Monbazillac', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Blanc', 'Saussignac', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Blanc', 'Gaillac', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Sud-Ouest Blanc', 'Bergerac', '1');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Jura', 'Arbois', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Jura', 'Côtes du Jura', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Jura', 'L''Étoile', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Jura', 'Crémant du Jura', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Jura', 'Château-Chalon', '3');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Jura', 'Macvin du Jura', '3');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Jura', 'Arbois Rouge', '0');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Savoie', 'Vin de Savoie', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Savoie', 'Roussette de Savoie', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Savoie', 'Seyssel', '1');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Savoie', 'Vin de Savoie Mondeuse', '0');

INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Corse', 'Patrimonio', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Corse', 'Ajaccio', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Corse', 'Vin de Corse', '0');
INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Corse', 'Muscat du Cap Corse', '3');
