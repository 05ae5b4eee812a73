# The late-game graveyard of Reaper Row written the way a Godot 3 developer
# would: nodes in the scene tree, one script per kind of character, paths from
# a Navigation node. Stages the full crowd, plays WARMUP_FRAMES at the fixed
# step, then times FRAMES whole main-loop iterations and prints them.
# Arguments after "--": frames=N warmup=N
extends Node

const GROUND_MIN = Vector3(-18.0, 0.0, -22.0)
const GROUND_MAX = Vector3(30.0, 0.0, 92.0)
const SUBMIT = Vector3(3.75, 0.0, 5.5)
const DOORS = [Vector3(-6.1, 0, 14), Vector3(6.1, 0, 14), Vector3(-6.1, 0, 28), Vector3(6.1, 0, 28), Vector3(-6.1, 0, 42)]
const PEOPLE = 50
const HUNTERS = 5
const CAPACITY = 10
const FOLLOWERS_EACH = 4
const QUEUED = 40
const GRAVES = 10
const GRAVE_TIME = 2.0
const SLOT_SPACING = 0.8
const GAIN = 1250000.0
const UNITS = ["K", "M", "B", "T", "aa", "bb", "cc", "dd", "ee", "ff"]

var nav
var people = []
var hunters = []
var ghost_pool = []
var lines = []
var grave_timer = []
var grave_bars = []
var grave_labels = []
var grave_arrows = []
var grave_prices = []
var upgrade_tip
var gold = 0.0
var hud_gold
var rewrites = 0

var frames = 600
var warmup = 600
var frame = 0
var last_usec = 0
var samples = []


class Walker:
	extends Spatial
	var main
	var speed = 2.0
	var path = PoolVector3Array()
	var at = 0

	func walk_to(target):
		path = main.nav.get_simple_path(translation, target, true)
		at = 0

	# True once the end of the path is reached.
	func advance(delta):
		var step = speed * delta
		while at < path.size():
			var to = path[at]
			var d = translation.distance_to(to)
			if d > step:
				translation += (to - translation) / d * step
				return false
			translation = to
			step -= d
			at += 1
		return true


class Person:
	extends Walker
	var waiting = 0.0
	var hunted = false
	var right = false

	func start(door):
		translation = door
		right = door.x > 0
		hunted = false
		waiting = 0.0
		speed = 2.0
		walk_to(main.wander_point(right))

	func _process(delta):
		if waiting > 0.0:
			waiting -= delta
			if waiting <= 0.0:
				walk_to(main.wander_point(right))
			return
		if advance(delta):
			if main.rng.randi() % 2 == 0:
				waiting = 2.0
			else:
				walk_to(main.wander_point(right))


class Ghost:
	extends Walker
	var leader = null
	var slot = 0
	var line = -1
	var queued = false

	func follow(hunter, index):
		leader = hunter
		slot = index
		line = -1
		speed = 4.0
		visible = true
		set_process(true)

	func queue_at(line_index, slot_index):
		leader = null
		line = line_index
		slot = slot_index
		queued = false
		walk_to(main.slot_point(line, slot))

	func _process(delta):
		if leader != null:
			var behind = leader.translation + Vector3(0.0, 0.0, -0.7 * (slot + 1))
			var d = translation.distance_to(behind)
			if d > 0.05:
				translation += (behind - translation) / d * min(d, speed * delta)
			return
		if not queued and advance(delta):
			queued = true


class Hunter:
	extends Walker
	var target = null
	var carried = []
	var repath = 0.0
	var dropping = false

	func _process(delta):
		speed = 5.0
		if dropping:
			if advance(delta):
				main.drop(self)
				dropping = false
			return
		if carried.size() >= main.CAPACITY:
			dropping = true
			walk_to(main.SUBMIT)
			return
		if target == null:
			target = main.nearest_person(translation)
			if target == null:
				if carried.size() > 0:
					dropping = true
					walk_to(main.SUBMIT)
				return
			target.hunted = true
			repath = 0.0
		repath -= delta
		if repath <= 0.0:
			walk_to(target.translation)
			repath = 0.25
		advance(delta)
		if translation.distance_to(target.translation) < 0.8:
			main.kill(self, target)
			target = null


var rng = RandomNumberGenerator.new()


func _ready():
	for a in OS.get_cmdline_args():
		if a.begins_with("frames="):
			frames = int(a.substr(7, a.length()))
		elif a.begins_with("warmup="):
			warmup = int(a.substr(7, a.length()))
	rng.seed = 1
	build_navigation()
	build_hud()
	for i in range(GRAVES):
		lines.append([])
		grave_timer.append(0.0)
	for i in range(PEOPLE):
		spawn_person(DOORS[i % DOORS.size()] + Vector3(0, 0, 1.3 * (i / DOORS.size())))
	for h in range(HUNTERS):
		var hunter = Hunter.new()
		hunter.main = self
		hunter.translation = Vector3(-3.0 + 1.5 * h, 0, 8.5)
		add_child(hunter)
		hunters.append(hunter)
		for i in range(FOLLOWERS_EACH):
			var g = take_ghost(hunter.translation)
			hunter.carried.append(g)
			g.follow(hunter, i)
	for i in range(QUEUED):
		var g = take_ghost(Vector3(0, 0, 6))
		join_queue(g)
	last_usec = OS.get_ticks_usec()


# The ground of the first world as one walkable polygon: the houses and
# graves stand beside the street, so it has no holes (as ours has none).
func build_navigation():
	nav = Navigation.new()
	add_child(nav)
	var mesh = NavigationMesh.new()
	mesh.set_vertices(PoolVector3Array([
		Vector3(GROUND_MIN.x, 0, GROUND_MIN.z), Vector3(GROUND_MIN.x, 0, GROUND_MAX.z),
		Vector3(GROUND_MAX.x, 0, GROUND_MAX.z), Vector3(GROUND_MAX.x, 0, GROUND_MIN.z)]))
	mesh.add_polygon(PoolIntArray([0, 1, 2, 3]))
	var instance = NavigationMeshInstance.new()
	instance.navmesh = mesh
	nav.add_child(instance)


# The HUD's gold label and, for each grave, its queue progress and its panel.
func build_hud():
	var ui = Control.new()
	add_child(ui)
	hud_gold = Label.new()
	ui.add_child(hud_gold)
	hud_gold.text = short_num(gold)
	for i in range(GRAVES):
		var bar = ProgressBar.new()
		bar.max_value = 1.0
		bar.step = 0.0
		ui.add_child(bar)
		grave_bars.append(bar)
		var label = Label.new()
		label.text = "Level %d" % (i + 1)
		ui.add_child(label)
		grave_labels.append(label)
		var arrow = TextureRect.new()
		arrow.visible = false
		ui.add_child(arrow)
		grave_arrows.append(arrow)
		grave_prices.append(GAIN * 40.0 * (i + 1))
	upgrade_tip = TextureRect.new()
	upgrade_tip.visible = false
	ui.add_child(upgrade_tip)


func spawn_person(at):
	var p = Person.new()
	p.main = self
	add_child(p)
	people.append(p)
	p.start(at)


func take_ghost(at):
	var g
	if ghost_pool.empty():
		g = Ghost.new()
		g.main = self
		add_child(g)
	else:
		g = ghost_pool.pop_back()
	g.translation = at
	g.visible = true
	g.set_process(true)
	return g


func wander_point(right):
	var side = 1.0 if right else -1.0
	return Vector3(side * rng.randf_range(2.0, 7.0), 0, rng.randf_range(14.0, 84.0))


func slot_point(line, slot):
	return Vector3(-1.25 + 2.5 * line, 0, 0.2 - SLOT_SPACING * slot)


func nearest_person(from):
	var best = null
	var best_d = INF
	for p in people:
		if p.hunted:
			continue
		var d = from.distance_squared_to(p.translation)
		if d < best_d:
			best_d = d
			best = p
	return best


# The hunted person's ghost joins the hunter; a new person leaves a house.
func kill(hunter, person):
	var g = take_ghost(person.translation)
	g.follow(hunter, hunter.carried.size())
	hunter.carried.append(g)
	person.start(DOORS[rng.randi() % DOORS.size()])


func drop(hunter):
	for g in hunter.carried:
		join_queue(g)
	hunter.carried.clear()


func join_queue(g):
	var shortest = 0
	for i in range(GRAVES):
		if lines[i].size() < lines[shortest].size():
			shortest = i
	lines[shortest].append(g)
	g.queue_at(shortest, lines[shortest].size() - 1)


func _process(delta):
	var now = OS.get_ticks_usec()
	if frame >= warmup:
		samples.append(now - last_usec)
	last_usec = now
	frame += 1
	for i in range(GRAVES):
		var line = lines[i]
		if line.empty() or not line[0].queued:
			continue
		grave_timer[i] += delta
		grave_bars[i].value = min(grave_timer[i] / GRAVE_TIME, 1.0)
		if grave_timer[i] >= GRAVE_TIME:
			grave_timer[i] = 0.0
			var head = line.pop_front()
			head.visible = false
			head.set_process(false)
			ghost_pool.append(head)
			for k in range(line.size()):
				line[k].queue_at(i, k)
			gold += GAIN
			gold_changed()
	if samples.size() >= frames:
		report()
		get_tree().quit()


# What a gold change refreshes, as in the game: the HUD's gold text and its
# upgrade hint, and on each grave the arrow that says an upgrade is affordable.
func gold_changed():
	hud_gold.text = short_num(gold)
	upgrade_tip.visible = gold >= grave_prices[0]
	for i in range(GRAVES):
		grave_arrows[i].visible = gold >= grave_prices[i]
	rewrites += 1


func report():
	var sorted = samples.duplicate()
	sorted.sort()
	var total = 0
	for s in samples:
		total += s
	var ghosts = 0
	for line in lines:
		ghosts += line.size()
	for h in hunters:
		ghosts += h.carried.size()
	print("peer frames %d median_us %d mean_us %.1f people %d ghosts %d gold_rewrites %d" % [
		samples.size(), sorted[sorted.size() / 2], float(total) / samples.size(), people.size(), ghosts, rewrites])


# The short form of a gold amount, as the game's HUD writes it: below 1000 as
# it is, above divided by 1000 per step with the step's suffix, two decimals
# below 100 and one (or none) above, trailing zeros dropped ("1.25M", "124K").
func short_num(v):
	if v < 1000.0:
		return str(int(round(v)))
	var units = 0
	while v >= 1000.0:
		v /= 1000.0
		units += 1
	var text
	if v < 100.0:
		text = "%.2f" % v
	elif int((v - floor(v)) * 10.0) > 0:
		text = "%.1f" % v
	else:
		text = "%d" % int(v)
	if text.find(".") >= 0:
		while text.ends_with("0"):
			text = text.substr(0, text.length() - 1)
		if text.ends_with("."):
			text = text.substr(0, text.length() - 1)
	var suffix = UNITS[units - 1] if units - 1 < UNITS.size() else ""
	return text + suffix
